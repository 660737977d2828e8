# Layers point one way. Reads the #include lines of every source folder and fails, naming the
# file and the include, on one that points up or across.
#   cmake -DSOURCE_DIR=<repository> -P scripts/check-includes.cmake
#
# Plug-in: plugin -> panel -> resources -> texture -> host. The resources folder holds the
# panel page's ids and dialog table, and the generator that draws the banner from the texture's
# defaults. Host side: app -> standin -> host. The host side reaches the plug-in only through
# its exports, so neither half includes the other; both stand on host/.
# tests, bench and fuzz drive everything and may include anything.
cmake_minimum_required(VERSION 3.25)

# What each folder may include: itself and the folders below it.
set(MAY_INCLUDE_host host)
set(MAY_INCLUDE_texture texture host)
set(MAY_INCLUDE_resources resources texture host)
set(MAY_INCLUDE_panel panel resources texture host)
set(MAY_INCLUDE_plugin plugin panel resources texture host)
set(MAY_INCLUDE_standin standin host)
set(MAY_INCLUDE_app app standin host)
set(UNCONSTRAINED tests bench fuzz)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check-includes: pass -DSOURCE_DIR=<repository>")
endif()

set(failed FALSE)
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder} OR folder MATCHES "^(\\.|build)"
     OR folder IN_LIST UNCONSTRAINED)
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    continue()
  endif()
  if(NOT DEFINED MAY_INCLUDE_${folder})
    message(NOTICE "check-includes: ${folder}/ holds sources but has no place among the layers")
    set(failed TRUE)
    continue()
  endif()
  foreach(source IN LISTS sources)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" path "${line}")
      # Only includes that name one of the repository's folders say anything about layers.
      if(NOT path MATCHES "^([^/]+)/")
        continue()
      endif()
      set(target ${CMAKE_MATCH_1})
      if(NOT IS_DIRECTORY ${SOURCE_DIR}/${target})
        continue()
      endif()
      if(NOT target IN_LIST MAY_INCLUDE_${folder})
        list(JOIN MAY_INCLUDE_${folder} "/, " allowed)
        message(NOTICE "check-includes: ${source} includes ${path}: ${folder}/ may include "
                       "only ${allowed}/")
        set(failed TRUE)
      endif()
    endforeach()
  endforeach()
endforeach()

if(failed)
  message(FATAL_ERROR "check-includes: an include points up or across (see above)")
endif()
