// The single-byte code page of the game files.
//
// Names typed by the player live in the program as UTF-8; the game files
// keep them in Windows-1251, as every Korvel game file always has. Files
// from elsewhere are read as UTF-8 or Windows-1251 too, but never as
// UTF-16: a file in it is refused as a whole, in words that say what to do.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// UTF-8 to Windows-1251, with "?" for every character the code page lacks
// (and for every byte that is no UTF-8).
std::string Utf8ToWindows1251(const std::string& text);
// Windows-1251 to UTF-8; the one byte the code page leaves unassigned
// becomes U+FFFD.
std::string Windows1251ToUtf8(const std::string& bytes);

// Bytes in an encoding iconv knows by that name to UTF-8, each byte that is
// no character of it read as U+FFFD and its offset added to unread; nullopt
// when the encoding is unknown.
std::optional<std::string> DecodeToUtf8(const std::string& encoding, std::string_view bytes,
                                        std::vector<std::size_t>& unread);
// UTF-8 to that encoding; nullopt when it is unknown or lacks a character of
// the text (or the text is no UTF-8), since a game added to a file must read
// back as it was written.
std::optional<std::string> EncodeFromUtf8(const std::string& encoding, std::string_view text);

// Whether the bytes are UTF-16 text: a byte order mark (FF FE or FE FF), or
// without one the zero bytes that the Latin letters, digits and spaces of a
// game file have in every other place, on one side only. No UTF-8 or
// Windows-1251 text holds zero bytes at all.
bool IsUtf16Text(std::string_view bytes);
// The problem a reader names for such a file (line 0: the whole file).
inline constexpr std::string_view Utf16Refusal = "UTF-16 is not read: save as UTF-8 or Windows-1251";

}  // namespace korvel
