# The network evaluation's data file (src/engine/generated/network.bin,
# written by tools/network/train.py) as a C++ array of its bytes. Its shape
# is read and checked by the engine (engine/network.h) and by a test; here
# only that it is a network file at all.
#   cmake -DINPUT=network.bin -DOUTPUT=network_bytes.cpp -P embed_network.cmake
if(NOT INPUT OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DINPUT=file -DOUTPUT=file -P embed_network.cmake")
endif()
if(NOT EXISTS "${INPUT}")
  message(FATAL_ERROR "${INPUT}: no such file")
endif()
file(READ "${INPUT}" hex HEX)
string(SUBSTRING "${hex}" 0 16 magic)
# "KORVNET1"
if(NOT magic STREQUAL "4b4f52564e455431")
  message(FATAL_ERROR "${INPUT}: not a network file (no KORVNET1 at its start)")
endif()
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Lines of 32 bytes, so that the generated source stays readable.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.new"
"// Made by the build from ${INPUT}; change that file (tools/network writes it).
#include <cstddef>

namespace korvel {

extern const unsigned char EmbeddedNetworkBytes[];
extern const std::size_t EmbeddedNetworkSize;
alignas(64) const unsigned char EmbeddedNetworkBytes[] = {
    ${bytes}};
const std::size_t EmbeddedNetworkSize = ${size};

}  // namespace korvel
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
