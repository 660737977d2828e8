# lumatide_add_texture_plugin(NAME SOURCES file... [RESOURCES file...])
#
# A texture plug-in library as lumatide-host loads it: NAME.DLT, exporting LibDescription,
# LibNumberClasses, LibClassDesc and LibVersion by name and nothing else, linked to the host's
# runtime (LumatideHost::runtime), which also gives the host/ headers. RESOURCES are compiled
# into the library as they are: on Linux a source holding the module's resource section (the
# layout of host/module_resource_format.h), on Windows a resource script (.rc, with the RC
# language enabled). On Linux every symbol is bound at load time and the library also exports
# DllMain, which the host calls itself there; on Windows the exports are those of
# lumatide_plugin_exports.def, at ordinals 1 to 4, and DllMain is the entry point the system
# calls.
set(LUMATIDE_PLUGIN_EXPORTS_MAP ${CMAKE_CURRENT_LIST_DIR}/lumatide_plugin_exports.map)
set(LUMATIDE_PLUGIN_EXPORTS_DEF ${CMAKE_CURRENT_LIST_DIR}/lumatide_plugin_exports.def)

function(lumatide_add_texture_plugin name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;RESOURCES")
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "lumatide_add_texture_plugin(${name}): no SOURCES")
  endif()
  add_library(${name} MODULE ${ARG_SOURCES} ${ARG_RESOURCES})
  target_link_libraries(${name} PRIVATE LumatideHost::runtime)
  target_compile_features(${name} PRIVATE cxx_std_20)
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".DLT")
  if(WIN32)
    target_sources(${name} PRIVATE ${LUMATIDE_PLUGIN_EXPORTS_DEF})
  else()
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
      LINK_DEPENDS ${LUMATIDE_PLUGIN_EXPORTS_MAP})
    target_link_options(${name} PRIVATE -Wl,--version-script=${LUMATIDE_PLUGIN_EXPORTS_MAP}
      -Wl,--no-undefined)
  endif()
endfunction()
