# Fails when a C++ file of the project differs from the layout .clang-format
# gives. The small trees that the layer and globals checks test themselves
# on are left alone: they are fixtures, not code.
# Run as: cmake -DROOT=<project folder> -DCLANG_FORMAT=<program> -P check_format.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "give the project folder as -DROOT=... and clang-format as -DCLANG_FORMAT=...")
endif()

set(files "")
foreach(folder src tools tests bench fuzz)
  file(GLOB_RECURSE found LIST_DIRECTORIES false "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  list(APPEND files ${found})
endforeach()
list(FILTER files EXCLUDE REGEX "/tests/(layers|globals)/breaches/")
list(FILTER files EXCLUDE REGEX "/generated/")
list(SORT files)
list(LENGTH files count)

execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run --Werror ${files}
                WORKING_DIRECTORY ${ROOT}
                RESULT_VARIABLE status ERROR_VARIABLE problems OUTPUT_QUIET)
if(NOT status EQUAL 0)
  # Each differing place comes as file:line:column: error: ...; name the files.
  string(REGEX MATCHALL "[^\n]*: error:" places "${problems}")
  set(named "")
  foreach(place IN LISTS places)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error:$" "" file "${place}")
    list(APPEND named "${file}")
  endforeach()
  list(REMOVE_DUPLICATES named)
  list(JOIN named "\n  " shown)
  message(FATAL_ERROR "laid out otherwise than .clang-format says (clang-format -i FILE mends it):\n  ${shown}")
endif()
message(STATUS "${count} files laid out as .clang-format says")
