# The trained evaluation's data file (src/engine/generated/trained_weights.txt,
# written by korvel-tune) as the C++ source that fills its tables at compile
# time. Lines: `# comment`, `source TEXT` once, then `PLACE WEIGHT` (decimal
# integers, one space, no leading zero: C++ would read it as octal). What
# the lines mean (places in range, no mirror listed, weights that fit) is
# checked by the compiler, in engine/trained_weights_expand.h; here only
# their form.
#   cmake -DINPUT=trained_weights.txt -DOUTPUT=trained_weights.cpp -P embed_trained_weights.cmake
if(NOT INPUT OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DINPUT=file -DOUTPUT=file -P embed_trained_weights.cmake")
endif()
if(NOT EXISTS "${INPUT}")
  message(FATAL_ERROR "${INPUT}: no such file")
endif()

# Read whole and split by hand: a CMake list would cut the source line at
# its semicolons, and join lines between an unmatched [ and ], so these are
# kept aside as other characters meanwhile.
file(READ "${INPUT}" text)
string(ASCII 1 semicolon)
string(ASCII 2 open)
string(ASCII 3 close)
string(REPLACE ";" "${semicolon}" text "${text}")
string(REPLACE "[" "${open}" text "${text}")
string(REPLACE "]" "${close}" text "${text}")
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(source "")
set(source_seen FALSE)
set(entries "")
set(number 0)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(line MATCHES "^source (.*)$")
    if(source_seen)
      message(FATAL_ERROR "${INPUT}:${number}: a second source line")
    endif()
    set(source_seen TRUE)
    set(source "${CMAKE_MATCH_1}")
    string(REPLACE "${semicolon}" ";" source "${source}")
    string(REPLACE "${open}" "[" source "${source}")
    string(REPLACE "${close}" "]" source "${source}")
  elseif(line MATCHES "^(0|[1-9][0-9]*) (-?[1-9][0-9]*)$")
    string(APPEND entries "    {${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}},\n")
  else()
    message(FATAL_ERROR "${INPUT}:${number}: neither a weight (PLACE WEIGHT) nor a source line")
  endif()
endforeach()
if(NOT source_seen)
  message(FATAL_ERROR "${INPUT}: no source line")
endif()
if(entries STREQUAL "")
  # An array of no elements is not C++; a file without weights is no use.
  message(FATAL_ERROR "${INPUT}: no weights")
endif()
string(REPLACE "\\" "\\\\" source "${source}")
string(REPLACE "\"" "\\\"" source "${source}")

file(WRITE "${OUTPUT}.new"
"// Made by the build from ${INPUT}; change that file (tools/tune writes it).
#include \"engine/trained_weights.h\"
#include \"engine/trained_weights_expand.h\"

namespace korvel {

namespace {
constexpr StoredWeight Stored[] = {
${entries}};
}  // namespace

const char* const TrainedWeightsSource = \"${source}\";
constinit const TrainedWeightTables TrainedWeights = ExpandTrainedWeights(Stored);

}  // namespace korvel
")
# Only a changed source is compiled again.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
