// The encoding of a PDN file, and its text as UTF-8 for the reader.
//
// PDN has no one encoding: new files are UTF-8, older Russian databases
// Windows-1251, and some name theirs in an Encoding tag. A file is read as
// the first of these that holds: a UTF-8 byte order mark; an Encoding tag
// that names an encoding iconv knows and that keeps ASCII as it is (the
// first such tag of the file rules all of it); valid UTF-8; UTF-8 with a few
// broken bytes among many good characters; Windows-1251. Bytes that are no
// character of the encoding chosen become U+FFFD, and never without a
// warning. Line ends are ASCII in every encoding read, so the lines of the
// text are the lines of the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvel {

inline constexpr std::string_view Utf8Name = "UTF-8";
inline constexpr std::string_view Windows1251Name = "Windows-1251";

struct DecodedPdn {
    std::string Text;      // UTF-8 without a byte order mark
    std::string Encoding;  // Utf8Name, Windows1251Name or the Encoding tag's value
    // Empty when every byte was read as it was written; else what was not,
    // in words that name the first line at fault.
    std::string Warning;
};

// The UTF-16 refusal comes first (IsUtf16Text, codepage.h): such bytes are
// never given here.
DecodedPdn DecodePdnBytes(std::string_view bytes);

// The UTF-8 text in the encoding of the file it goes to; nullopt when that
// encoding has no letter for one of its characters.
std::optional<std::string> EncodedLike(const DecodedPdn& file, std::string_view text);

}  // namespace korvel
