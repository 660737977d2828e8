# find_package(LumatideHost): the SDK of lumatide-host for texture plug-ins of its own.
#
# LumatideHost::runtime  the host's runtime library, with the host/ headers (#include "host/...")
# lumatide_add_texture_plugin(NAME SOURCES ...)  a plug-in library the host loads (NAME.DLT)
# LUMATIDE_HOST_PROGRAM  the installed lumatide-host, to run and validate the plug-in with
get_filename_component(LUMATIDE_HOST_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(LUMATIDE_HOST_PROGRAM ${LUMATIDE_HOST_PREFIX}/bin/lumatide-host${CMAKE_EXECUTABLE_SUFFIX})
if(NOT TARGET LumatideHost::runtime)
  add_library(LumatideHost::runtime SHARED IMPORTED)
  set_target_properties(LumatideHost::runtime PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${LUMATIDE_HOST_PREFIX}/include/lumatide-host)
  if(WIN32)
    # A MinGW-w64 build: the DLL beside the program, linked through its import library.
    set_target_properties(LumatideHost::runtime PROPERTIES
      IMPORTED_LOCATION ${LUMATIDE_HOST_PREFIX}/bin/lumatide_standin.dll
      IMPORTED_IMPLIB ${LUMATIDE_HOST_PREFIX}/lib/lumatide/liblumatide_standin.dll.a)
  else()
    set_target_properties(LumatideHost::runtime PROPERTIES
      IMPORTED_LOCATION ${LUMATIDE_HOST_PREFIX}/lib/lumatide/liblumatide_standin.so)
  endif()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/lumatide_texture_plugin.cmake)
