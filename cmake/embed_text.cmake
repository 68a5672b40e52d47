# A text data file as a C++ source defining `const char* const NAME`, the
# file's text whole (line ends made LF), in namespace korvel.
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=Identifier -P embed_text.cmake
if(NOT INPUT OR NOT OUTPUT OR NOT NAME)
  message(FATAL_ERROR "usage: cmake -DINPUT=file -DOUTPUT=file -DNAME=identifier -P embed_text.cmake")
endif()
if(NOT EXISTS "${INPUT}")
  message(FATAL_ERROR "${INPUT}: no such file")
endif()
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
set(delimiter "KORVEL_TEXT")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the raw string's end marker")
endif()
file(WRITE "${OUTPUT}" "// Made from ${INPUT} at build time; edit that file instead.\nnamespace korvel {\nextern const char* const ${NAME};\nconst char* const ${NAME} = R\"${delimiter}(${text})${delimiter}\";\n}  // namespace korvel\n")
