# Fails when a unit includes a header of a layer above its own, or when a
# unit below the window includes Qt. The layers, lowest first:
#   engine <- tables <- search <- threads <- notation <- files <- review <- game <- ui
# Run as: cmake -DROOT=<folder holding src> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "give the folder that holds src as -DROOT=...")
endif()

set(layers engine tables search threads notation files review game ui)
# Qt belongs to the window alone.
set(layers_without_qt engine tables search threads notation files review game)

set(breaches "")
set(files_read 0)
list(LENGTH layers layer_count)
math(EXPR last_layer "${layer_count} - 1")
foreach(index RANGE ${last_layer})
  list(GET layers ${index} layer)
  set(above "")
  if(index LESS last_layer)
    math(EXPR first_above "${index} + 1")
    foreach(upper RANGE ${first_above} ${last_layer})
      list(GET layers ${upper} name)
      list(APPEND above ${name})
    endforeach()
  endif()
  list(JOIN above "|" above_pattern)

  file(GLOB_RECURSE files LIST_DIRECTORIES false
       "${ROOT}/src/${layer}/*.h" "${ROOT}/src/${layer}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    math(EXPR files_read "${files_read} + 1")
    file(RELATIVE_PATH shown "${ROOT}" "${file}")
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(above_pattern AND line MATCHES "[<\"/](${above_pattern})/")
        list(APPEND breaches "${shown}: ${line} (${CMAKE_MATCH_1} is above ${layer})")
      endif()
      if(layer IN_LIST layers_without_qt AND line MATCHES "include[ \t]*<Q")
        list(APPEND breaches "${shown}: ${line} (Qt below the window)")
      endif()
    endforeach()
  endforeach()
endforeach()

# A wrong ROOT would find nothing and pass.
if(files_read EQUAL 0)
  message(FATAL_ERROR "no sources found under ${ROOT}/src")
endif()
list(LENGTH breaches breach_count)
if(breach_count GREATER 0)
  list(JOIN breaches "\n" listing)
  message(FATAL_ERROR "${listing}\nlayering broken by ${breach_count} includes")
endif()
message(STATUS "${files_read} files include only their own layer and those below")
