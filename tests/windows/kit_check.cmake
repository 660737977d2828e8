# The kit as a Windows plug-in developer uses it: the Windows build installed into a fresh
# prefix, the example plug-in configured outside the tree against it with the same MinGW-w64
# toolchain and built, and the DLL it makes read as pe_check.cmake reads lumatide.DLT.
# Run as cmake -DBUILD=... -DSOURCE=... -DTOOLCHAIN=... -DWORK=... -DOBJDUMP=... -P kit_check.cmake;
# WORK is a folder for a run's own subfolder, removed when the run passes.
string(RANDOM LENGTH 12 run)
set(folder ${WORK}/kit-${run})
set(prefix ${folder}/prefix)

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    message(FATAL_ERROR "${what} failed:\n${out}")
  endif()
endfunction()

run_step("installing the Windows build" ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})
foreach(file include/lumatide-host/host/mtlbase.h lib/cmake/LumatideHost/LumatideHostConfig.cmake
        lib/cmake/LumatideHost/lumatide_plugin_exports.def lib/lumatide/liblumatide_standin.dll.a
        bin/lumatide_standin.dll bin/lumatide-host.exe)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the installed prefix has no ${file}")
  endif()
endforeach()
# A cross build finds packages only under its root path, so the package is named by its folder.
run_step("configuring the example against the installed kit" ${CMAKE_COMMAND} -S ${SOURCE} -B ${folder}/build
  -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DLumatideHost_DIR=${prefix}/lib/cmake/LumatideHost)
run_step("building the example" ${CMAKE_COMMAND} --build ${folder}/build)

set(DLL ${folder}/build/gradient.DLT)
set(HOST_RUNTIME lumatide_standin.dll)
include(${CMAKE_CURRENT_LIST_DIR}/pe_check.cmake)
file(REMOVE_RECURSE ${folder})
