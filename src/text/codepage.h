// The single-byte code page of the game files.
//
// Names typed by the player live in the program as UTF-8; the game files
// keep them in Windows-1251, as every Korvel game file always has.
#pragma once

#include <string>

namespace korvel {

// UTF-8 to Windows-1251, with "?" for every character the code page lacks
// (and for every byte that is no UTF-8).
std::string Utf8ToWindows1251(const std::string& text);
// Windows-1251 to UTF-8; the one byte the code page leaves unassigned
// becomes U+FFFD.
std::string Windows1251ToUtf8(const std::string& bytes);

}  // namespace korvel
