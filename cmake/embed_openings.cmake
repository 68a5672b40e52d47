# The openings' table (src/notation/generated/openings.txt) as the text
# notation/openings.cpp reads at its first question.
#   cmake -DINPUT=openings.txt -DOUTPUT=openings_table.cpp -P embed_openings.cmake
set(NAME OpeningsTableText)
include(${CMAKE_CURRENT_LIST_DIR}/embed_text.cmake)
