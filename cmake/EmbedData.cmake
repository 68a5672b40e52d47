# Data files built into the program: each is turned into one C++ source at
# build time by a CMake script of its own format, so the committed file stays
# readable data (and its diffs short) while the program needs no file at run
# time. The script runs in CMake itself, never in a program of the build, so
# a cross build converts the same way.
#
#   korvel_embed_data(TARGET target DATA file CONVERTER script OUTPUT name.cpp)
#
# The converter is called as `cmake -DINPUT=file -DOUTPUT=source -P script`
# and writes the source; the target compiles it, again whenever the data or
# the converter change.
function(korvel_embed_data)
  cmake_parse_arguments(EMBED "" "TARGET;DATA;CONVERTER;OUTPUT" "" ${ARGN})
  if(NOT EMBED_TARGET OR NOT EMBED_DATA OR NOT EMBED_CONVERTER OR NOT EMBED_OUTPUT)
    message(FATAL_ERROR "korvel_embed_data needs TARGET, DATA, CONVERTER and OUTPUT")
  endif()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${EMBED_OUTPUT})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${EMBED_DATA} -DOUTPUT=${output} -P ${EMBED_CONVERTER}
    DEPENDS ${EMBED_DATA} ${EMBED_CONVERTER}
    COMMENT "Embedding ${EMBED_DATA}"
    VERBATIM)
  target_sources(${EMBED_TARGET} PRIVATE ${output})
endfunction()
