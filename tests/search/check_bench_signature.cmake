# Runs `korvel-engine bench --engine ENGINE --eval EVAL DEPTH` and fails unless its node
# total is EXPECTED (the pinned figures and why are in CMakeLists.txt).
set(command ${TOOL} bench --engine ${ENGINE} --eval ${EVAL} ${DEPTH})
execute_process(COMMAND ${command} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bench --engine ${ENGINE} --eval ${EVAL} ${DEPTH} failed (${rc}):\n${out}${err}")
endif()
if(NOT out MATCHES "Nodes searched: ([0-9]+)")
  message(FATAL_ERROR "bench --engine ${ENGINE} --eval ${EVAL} ${DEPTH} printed no node total:\n${out}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL EXPECTED)
  message(FATAL_ERROR "bench --engine ${ENGINE} --eval ${EVAL} ${DEPTH} searched ${CMAKE_MATCH_1} nodes, the signature is ${EXPECTED}:\n${out}")
endif()
