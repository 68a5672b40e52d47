# The node total of `korvel-engine bench --engine strong`: the signature of
# the selective search, as the classic one has its own. A change of that
# search's behaviour changes it deliberately, in the same commit, with the
# reason in the message. Its default depth (15) gives 16541309.
set(depth 9)
set(expected 667703)

execute_process(COMMAND ${TOOL} bench --engine strong ${depth} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bench --engine strong ${depth} failed (${rc}):\n${out}${err}")
endif()
if(NOT out MATCHES "Nodes searched: ([0-9]+)")
  message(FATAL_ERROR "bench --engine strong ${depth} printed no node total:\n${out}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL expected)
  message(FATAL_ERROR "bench --engine strong ${depth} searched ${CMAKE_MATCH_1} nodes, the signature is ${expected}:\n${out}")
endif()
