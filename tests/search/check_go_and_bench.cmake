# Runs the command-line tool's search commands and checks their output.
function(run)
  execute_process(COMMAND ${TOOL} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(rc "${rc}" PARENT_SCOPE)
endfunction()

# bench: the node total is a signature, the same on every run.
run(bench 5)
string(REGEX MATCH "Nodes searched: [0-9]+" first "${out}")
run(bench 5)
string(REGEX MATCH "Nodes searched: [0-9]+" second "${out}")
if(NOT first OR NOT first STREQUAL second)
  message(FATAL_ERROR "bench signature differs between runs: '${first}' vs '${second}'")
endif()
if(NOT out MATCHES "Nodes/second: [0-9]+")
  message(FATAL_ERROR "bench prints no speed:\n${out}")
endif()

# bench for a time: a speed, searched for the time given.
run(bench --movetime 20)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Nodes/second: [1-9][0-9]*" OR NOT out MATCHES "Time: ([1-9][0-9]*|0\\.[1-9])")
  message(FATAL_ERROR "bench --movetime 20 printed:\n${out}${err}")
endif()

# go: tab-separated rows, then the move.
run(go --depth 4)
if(NOT out MATCHES "4\t[0-9.]+\t[0-9]+\t[0-9]+\t-?[0-9]+\t [a-h1-8: ]+\n" OR NOT out MATCHES "bestmove [a-h][1-8]")
  message(FATAL_ERROR "go --depth 4 printed:\n${out}")
endif()
run(go --time 2000 bbbbbbbbbbbb........wwwwwwwwwwwwb)
if(NOT rc EQUAL 0 OR NOT out MATCHES "bestmove [a-h][1-8]")
  message(FATAL_ERROR "go --time 2000 printed:\n${out}${err}")
endif()
# One legal move: no row, just the move.
run(go --depth 6 --analysis ...b........................w...w)
if(NOT out STREQUAL "bestmove a1b2\n")
  message(FATAL_ERROR "go on a forced move printed:\n${out}")
endif()
# No legal move.
run(go ........................b...ww..b)
if(NOT out STREQUAL "bestmove none\n")
  message(FATAL_ERROR "go without a legal move printed:\n${out}")
endif()

# go at a level: its budget, and the same move for the same seed.
run(go --level 2 --seed 5)
string(REGEX MATCH "bestmove [^\n]+" first "${out}")
run(go --level 2 --seed 5)
string(REGEX MATCH "bestmove [^\n]+" second "${out}")
if(NOT rc EQUAL 0 OR NOT second MATCHES "bestmove [a-h][1-8]" OR NOT second STREQUAL first)
  message(FATAL_ERROR "go --level 2 --seed 5 played '${first}', then:\n${out}${err}")
endif()
# Rows: depth, seconds, positions searched, ... Level 2 may search 180
# positions a move (search/levels.h).
string(REPLACE "\n" ";" rows "${out}")
foreach(row ${rows})
  if(row MATCHES "^[0-9]+\t[0-9.e+-]+\t([0-9]+)\t" AND CMAKE_MATCH_1 GREATER 180)
    message(FATAL_ERROR "go --level 2 searched ${CMAKE_MATCH_1} positions, past its budget:\n${out}")
  endif()
endforeach()

# The endgame tables: three kings against one off the long diagonal, Black
# to move, lost in 22 plies; without the tables the search sees no end.
run(go --depth 6 --tables ${TABLES} ...W....B....................WW.b)
if(NOT out MATCHES "\t-9978\t b6a7\nbestmove b6a7\n$")
  message(FATAL_ERROR "go with the tables printed:\n${out}${err}")
endif()
run(go --depth 6 --no-tables ...W....B....................WW.b)
if(NOT rc EQUAL 0 OR out MATCHES "\t-99[0-9][0-9]\t")
  message(FATAL_ERROR "go without the tables printed:\n${out}${err}")
endif()

foreach(bad "go;--level;11" "go;--level" "go;--level;x" "go;--level;2;--seed;x"
            "go;--tables;${TABLES}/none" "go;--tables" "go;--tables;${TABLES};--no-tables" "hub;--tables"
            "match;--first;tables=maybe" "go;--depth;0" "go;--depth;100" "go;--depth;x" "go;--time" "go;--depth;3;--time;5"
            "go;--fast" "bench;0" "bench;abc" "bench;3;4" "bench;--movetime;0" "bench;5;--movetime;20" "go;bbb")
  run(${bad})
  if(NOT rc EQUAL 2 OR err STREQUAL "")
    message(FATAL_ERROR "'${bad}' gave status ${rc}, stderr '${err}'")
  endif()
endforeach()
