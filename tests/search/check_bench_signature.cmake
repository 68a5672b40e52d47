# The node total of `korvel-engine bench` is the signature of the search's
# behaviour: move generation and ordering, extensions, the capture search,
# the table and the evaluation all move it, and nothing else does (keys and
# table contents are fixed for bench).
#
# Any change of search behaviour must change this number deliberately: in the
# same commit, with the reason in the commit message. A change meant to keep
# behaviour (a clean-up, a speed-up) must leave it as it is. The default
# depth of bench (11) gives 22359957.
set(depth 7)
set(expected 357815)

execute_process(COMMAND ${TOOL} bench ${depth} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bench ${depth} failed (${rc}):\n${out}${err}")
endif()
if(NOT out MATCHES "Nodes searched: ([0-9]+)")
  message(FATAL_ERROR "bench ${depth} printed no node total:\n${out}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL expected)
  message(FATAL_ERROR "bench ${depth} searched ${CMAKE_MATCH_1} nodes, the signature is ${expected}:\n${out}")
endif()
