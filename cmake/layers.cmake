# SPDX-License-Identifier: GPL-3.0-or-later
# The fence between the folders. Every target of the build, the core's layers and the top
# floor alike (the window, the tool, the strip, the tests, benchmarks and fuzz targets), is
# compiled seeing only its own folder and the layers it may use, and links exactly those, so
# that an include reaching up or sideways fails the build.
#
#   murmeli_layer(<target> [FOLDER <folder> [FILES <file>...]] [USES <target>...])
#
# FOLDER is the target's own folder (relative to the current source folder or absolute).
# It is shown under its own name through a link in <build>/layers/<target>/, so that its
# headers are included as "<name>/<file>.h"; with FILES, that link folder holds only these
# files of it (a folder's public face, such as the strip's interface). USES names the
# targets whose headers it includes and which it links. A library hands both on to those
# that use it; a program keeps them to itself.
#
#   murmeli_core_layer(<folder> <layer>...)
#
# A layer of the core: a static library murmeli_<folder> of the folder's sources, Qt Core
# only, using the layers named. The layers of the core, in the order they were made, are in
# the global property MURMELI_CORE_LAYERS, for the programs that take the whole core (its
# tests and fuzz targets).

function(murmeli_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "FILES;USES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "murmeli_layer(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  elseif(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
    set(scope PUBLIC)
  else()
    set(scope PRIVATE)
  endif()
  if(arg_FOLDER)
    get_filename_component(folder ${arg_FOLDER} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(name ${folder} NAME)
    set(view ${CMAKE_BINARY_DIR}/layers/${target})
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    if(arg_FILES)
      file(MAKE_DIRECTORY ${view}/${name})
      foreach(file ${arg_FILES})
        file(CREATE_LINK ${folder}/${file} ${view}/${name}/${file} SYMBOLIC)
      endforeach()
    else()
      file(CREATE_LINK ${folder} ${view}/${name} SYMBOLIC)
    endif()
    target_include_directories(${target} ${scope} ${view})
  elseif(arg_FILES)
    message(FATAL_ERROR "murmeli_layer(${target}): FILES without FOLDER")
  endif()
  if(arg_USES)
    target_link_libraries(${target} ${scope} ${arg_USES})
  endif()
endfunction()

function(murmeli_core_layer folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(murmeli_${folder} STATIC ${sources})
  murmeli_layer(murmeli_${folder} FOLDER . USES Qt6::Core ${ARGN})
  target_compile_definitions(murmeli_${folder} PUBLIC QT_NO_KEYWORDS)
  set_property(GLOBAL APPEND PROPERTY MURMELI_CORE_LAYERS murmeli_${folder})
endfunction()
