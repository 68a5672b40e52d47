# The calibration script's fit, on logs made up for it: every neighbour pair
# scored 36 % (-100 Elo), so the ladder must stand 100 Elo a step below full
# strength. The logs end as `korvel-engine match` ends its output, so a
# change of that line shows here too.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ladder L1 L2 L3 L4 L5 L6 L7 L8 L9 L10 full-nodes1000)
list(LENGTH ladder count)
math(EXPR last "${count} - 2")
foreach(i RANGE ${last})
  math(EXPR j "${i} + 1")
  list(GET ladder ${i} a)
  list(GET ladder ${j} b)
  file(WRITE ${WORK}/${a}-${b}.log
       "${a} vs ${b}: 100 games from 9 openings, 2 at once\n${a} vs ${b}: +20 -48 =32 (36.0 %), Elo -100 [-160, -40]\n")
endforeach()
execute_process(COMMAND ${PYTHON} ${SCRIPT} fit --out ${WORK} --full nodes=1000
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the fit failed (${rc}):\n${out}${err}")
endif()
# Table rows, their bars escaped for the regular expression.
foreach(row "\\| full strength, nodes=1000 \\| \\+0 \\| anchor \\|"
            "\\| 10 \\| -100 \\| -1[0-9][0-9] \\.\\. -[0-9]+ \\|" "\\| 5 \\| -600 \\|" "\\| 1 \\| -1000 \\|")
  if(NOT out MATCHES "${row}")
    message(FATAL_ERROR "no row '${row}' in:\n${out}")
  endif()
endforeach()
