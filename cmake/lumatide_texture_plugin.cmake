# lumatide_add_texture_plugin(NAME SOURCES file... [RESOURCES file...])
#
# A texture plug-in library as lumatide-host loads it: NAME.DLT, exporting LibDescription,
# LibNumberClasses, LibClassDesc, LibVersion and DllMain by name and nothing else, every symbol
# bound at load time, linked to the host's runtime (LumatideHost::runtime), which also gives
# the host/ headers. RESOURCES are compiled into the library as they are: a source holding the
# module's resource section (the layout of host/module_resource_format.h). The host calls
# DllMain itself on this platform, so the library must export it.
set(LUMATIDE_PLUGIN_EXPORTS_MAP ${CMAKE_CURRENT_LIST_DIR}/lumatide_plugin_exports.map)

function(lumatide_add_texture_plugin name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;RESOURCES")
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "lumatide_add_texture_plugin(${name}): no SOURCES")
  endif()
  if(WIN32)
    message(FATAL_ERROR "lumatide_add_texture_plugin: a Windows plug-in is built with a .def file; not in this kit yet")
  endif()
  add_library(${name} MODULE ${ARG_SOURCES} ${ARG_RESOURCES})
  target_link_libraries(${name} PRIVATE LumatideHost::runtime)
  target_compile_features(${name} PRIVATE cxx_std_20)
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".DLT"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${LUMATIDE_PLUGIN_EXPORTS_MAP})
  target_link_options(${name} PRIVATE -Wl,--version-script=${LUMATIDE_PLUGIN_EXPORTS_MAP}
    -Wl,--no-undefined)
endfunction()
