# The node totals of `korvel-engine bench --engine strong`: the signatures of
# the selective search, as the classic one has its own; one with each of its
# evaluations, so that a change of the search shows apart from a change of
# the trained weights. A change of that search's behaviour, or new weights,
# changes them deliberately, in the same commit, with the reason in the
# message. At the default depth (15): 18585338 with the trained evaluation
# (the default), 16541309 with the classic one.
set(depth 9)
set(expected_classic 667703)
set(expected_trained 746825)

foreach(eval classic trained)
  execute_process(COMMAND ${TOOL} bench --engine strong --eval ${eval} ${depth} OUTPUT_VARIABLE out
                  ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "bench --engine strong --eval ${eval} ${depth} failed (${rc}):\n${out}${err}")
  endif()
  if(NOT out MATCHES "Nodes searched: ([0-9]+)")
    message(FATAL_ERROR "bench --engine strong --eval ${eval} ${depth} printed no node total:\n${out}")
  endif()
  if(NOT CMAKE_MATCH_1 EQUAL expected_${eval})
    message(FATAL_ERROR "bench --engine strong --eval ${eval} ${depth} searched ${CMAKE_MATCH_1} nodes, "
                        "the signature is ${expected_${eval}}:\n${out}")
  endif()
endforeach()
