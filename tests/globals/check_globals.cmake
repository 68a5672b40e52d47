# Fails when a library holds a variable that can change while the program
# runs: the game's units keep their state in objects (a GameFlow and what it
# owns), so that two games never share any. What nm puts in .bss, .data or
# .data.rel.local (and their thread-local kin) is such a variable: a global,
# a static member, a function's static (with the guard of its first use).
# .data.rel.ro holds tables of pointers, written once by the loader and
# read-only after it; .rodata and the code are no data at all.
# Run as: cmake -DNM=<nm> -DLIBRARIES=<lib>|<lib>... -P check_globals.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT NM OR NOT LIBRARIES)
  message(FATAL_ERROR "give the nm to run as -DNM=... and the libraries as -DLIBRARIES=a.a|b.a")
endif()
string(REPLACE "|" ";" libraries "${LIBRARIES}")

set(variables "")
set(symbols_read 0)
foreach(library IN LISTS libraries)
  execute_process(COMMAND ${NM} -C --format=sysv ${library}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "${NM} could not read ${library}: ${errors}")
  endif()
  get_filename_component(shown "${library}" NAME)
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # name|value|class|type|size|line|section
    if(NOT line MATCHES "^([^|]*)\\|[^|]*\\|[ ]*([A-Za-z?-])[ ]*\\|[^|]*\\|[^|]*\\|[^|]*\\|[ ]*([^ ]*)[ ]*$")
      continue()
    endif()
    math(EXPR symbols_read "${symbols_read} + 1")
    string(STRIP "${CMAKE_MATCH_1}" name)
    set(class "${CMAKE_MATCH_2}")
    set(section "${CMAKE_MATCH_3}")
    # A sanitizer marks each variable it watches with one of its own (ASan's
    # ODR indicators); the variable itself is named all the same.
    if(name MATCHES "^_?__(odr_asan|asan|tsan|sancov)")
      continue()
    endif()
    if(class MATCHES "^[BbDd]$" AND NOT section MATCHES "^\\.data\\.rel\\.ro")
      list(APPEND variables "${shown}: ${name} (${section})")
    endif()
  endforeach()
endforeach()

# A listing that nothing could be read from would pass.
if(symbols_read EQUAL 0)
  message(FATAL_ERROR "no symbol read from ${LIBRARIES}")
endif()
list(SORT variables)
list(LENGTH variables count)
if(count GREATER 0)
  list(JOIN variables "\n  " shown)
  message(FATAL_ERROR "variables that outlive any object, in:\n  ${shown}\n${count} variables")
endif()
message(STATUS "${symbols_read} symbols, no variable outside an object")
