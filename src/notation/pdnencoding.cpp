#include "notation/pdnencoding.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "notation/codepage.h"
#include "notation/gamecheck.h"

namespace korvel {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD
// Longer than any encoding's name; a longer value is no name.
constexpr std::size_t MaxEncodingName = 40;

// Bytes of the well-formed UTF-8 character at text[at], 0 when none starts
// there: no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t Utf8CharacterAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    return length;
}

struct tutf8read {
    std::string Text;
    std::vector<std::size_t> Unread;  // offsets of the bytes that are no UTF-8
    std::size_t Characters = 0;       // well-formed characters beyond ASCII
};

tutf8read ReadUtf8(std::string_view bytes) {
    tutf8read read;
    read.Text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = Utf8CharacterAt(bytes, at);
        if (length == 0) {
            read.Text += Replacement;
            read.Unread.push_back(at);
            ++at;
            continue;
        }
        read.Text.append(bytes.substr(at, length));
        read.Characters += length > 1 ? 1 : 0;
        at += length;
    }
    return read;
}

// The line of a byte, lines ending as the reader ends them: LF, CR LF or CR.
int LineOf(std::string_view bytes, std::size_t offset) {
    int line = 1;
    for (std::size_t k = 0; k < offset && k < bytes.size(); ++k)
        if (bytes[k] == '\n' || (bytes[k] == '\r' && (k + 1 == bytes.size() || bytes[k + 1] != '\n'))) ++line;
    return line;
}

// What a warning says of the bytes the encoding could not read ("" for none).
std::string UnreadWarning(std::string_view bytes, const std::vector<std::size_t>& unread, const std::string& what) {
    if (unread.empty()) return {};
    const std::string count = unread.size() == 1 ? "a byte that is" : std::to_string(unread.size()) + " bytes that are";
    return "line " + std::to_string(LineOf(bytes, unread.front())) + ": " + count + " no " + what + " read as U+FFFD";
}

// The value of the first Encoding tag, at the start of a line; "" for none.
// Tags are ASCII in every encoding this reads, so the bytes are searched as
// they are.
std::string EncodingTagValue(std::string_view bytes) {
    constexpr std::string_view Name = "Encoding";
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = Trimmed(bytes.substr(at, end - at));
        at = end + 1;
        if (!line.starts_with('[')) continue;
        line = Trimmed(line.substr(1));
        if (line.size() <= Name.size() || !EqualsIgnoringCase(line.substr(0, Name.size()), Name)) continue;
        line.remove_prefix(Name.size());
        if (line.front() != ' ' && line.front() != '\t') continue;
        line = Trimmed(line);
        if (!line.starts_with('"')) continue;
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) continue;
        return std::string(Trimmed(line.substr(1, close - 1)));
    }
    return {};
}

// Only a plain name goes to iconv, which would take "//" and more from it.
bool IsEncodingName(std::string_view name) {
    return !name.empty() && name.size() <= MaxEncodingName && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == ':';
    });
}

bool IsUtf8Name(std::string_view name) {
    std::string letters;
    for (char c : name)
        if (c != '-' && c != '_') letters += c;
    return EqualsIgnoringCase(letters, "UTF8");
}

// Whether the encoding reads every character of a tag, a move and a line
// end as the byte it is in ASCII: UTF-16, UTF-7 or EBCDIC do not.
bool KeepsAscii(const std::string& encoding) {
    std::string ascii = "\t\n\r";
    for (char c = ' '; c <= '~'; ++c) ascii += c;
    std::vector<std::size_t> unread;
    const std::optional<std::string> read = DecodeToUtf8(encoding, ascii, unread);
    return read && unread.empty() && *read == ascii;
}

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

DecodedPdn AsUtf8(std::string_view bytes) {
    tutf8read read = ReadUtf8(bytes);
    return {std::move(read.Text), std::string(Utf8Name), UnreadWarning(bytes, read.Unread, "UTF-8,")};
}

}  // namespace

DecodedPdn DecodePdnBytes(std::string_view bytes) {
    if (bytes.starts_with(ByteOrderMark)) return AsUtf8(bytes.substr(ByteOrderMark.size()));
    std::string note;  // about an Encoding tag that is not followed
    if (const std::string tag = EncodingTagValue(bytes); !tag.empty()) {
        if (IsUtf8Name(tag)) return AsUtf8(bytes);
        if (IsEncodingName(tag) && KeepsAscii(tag)) {
            std::vector<std::size_t> unread;
            std::optional<std::string> text = DecodeToUtf8(tag, bytes, unread);
            return {std::move(*text), tag, UnreadWarning(bytes, unread, "character of " + tag + ",")};
        }
        note = "the Encoding tag names " + Quoted(tag) + ", an encoding not read here";
    }
    tutf8read utf8 = ReadUtf8(bytes);
    DecodedPdn file;
    // A few broken bytes among many letters of UTF-8 are a damaged UTF-8
    // file; Windows-1251 text almost never holds a UTF-8 letter at all.
    if (utf8.Unread.empty() || utf8.Characters > utf8.Unread.size()) {
        file = {std::move(utf8.Text), std::string(Utf8Name), UnreadWarning(bytes, utf8.Unread, "UTF-8,")};
    } else {
        std::vector<std::size_t> unread;
        std::optional<std::string> text = DecodeToUtf8("WINDOWS-1251", bytes, unread);
        file = {text ? std::move(*text) : std::string(bytes), std::string(Windows1251Name),
                UnreadWarning(bytes, unread, "character of UTF-8 or Windows-1251,")};
    }
    // In ASCII text every encoding reads alike: the tag is no matter then.
    if (!note.empty() && !IsAscii(bytes))
        file.Warning = note + "; read as " + file.Encoding + (file.Warning.empty() ? "" : "; " + file.Warning);
    return file;
}

std::optional<std::string> EncodedLike(const DecodedPdn& file, std::string_view text) {
    if (file.Encoding == Utf8Name) return std::string(text);
    return EncodeFromUtf8(file.Encoding, text);
}

}  // namespace korvel
