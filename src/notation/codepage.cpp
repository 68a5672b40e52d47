#include "notation/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <vector>

namespace korvel {

namespace {

constexpr const char* Replacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// One conversion descriptor for one call; iconv keeps shift state in it.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Whether iconv knows both encodings.
    bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts text; at a character the target lacks, calls onBad with the
    // output so far, the character's first byte and its offset in text, and
    // skips as many input bytes as onBad returns.
    template <class OnBad>
    std::string Convert(std::string_view text, OnBad onBad) {
        std::string out;
        if (!Open()) return out;
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char buffer[256];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t done = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            // EILSEQ or EINVAL: a character that cannot be written, or a
            // broken one at the end.
            const std::size_t offset = text.size() - inLeft;
            const std::size_t skip =
                std::min(inLeft, std::max<std::size_t>(1, onBad(out, static_cast<unsigned char>(*in), offset)));
            in += skip;
            inLeft -= skip;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

// The bytes looked at for zeros: enough for a line of tags and moves, and
// never the whole of a large file.
constexpr std::size_t Utf16Sample = 4096;

// Bytes of the UTF-8 character that begins with lead (1 for a stray byte).
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string Utf8ToWindows1251(const std::string& text) {
    Converter converter("WINDOWS-1251", "UTF-8");
    return converter.Convert(text, [](std::string& out, unsigned char lead, std::size_t) {
        out.push_back('?');
        return Utf8Length(lead);
    });
}

std::string Windows1251ToUtf8(const std::string& bytes) {
    Converter converter("UTF-8", "WINDOWS-1251");
    return converter.Convert(bytes, [](std::string& out, unsigned char, std::size_t) {
        out += Replacement;
        return std::size_t{1};
    });
}

std::optional<std::string> DecodeToUtf8(const std::string& encoding, std::string_view bytes,
                                        std::vector<std::size_t>& unread) {
    Converter converter("UTF-8", encoding.c_str());
    if (!converter.Open()) return std::nullopt;
    return converter.Convert(bytes, [&unread](std::string& out, unsigned char, std::size_t offset) {
        out += Replacement;
        unread.push_back(offset);
        return std::size_t{1};
    });
}

std::optional<std::string> EncodeFromUtf8(const std::string& encoding, std::string_view text) {
    Converter converter(encoding.c_str(), "UTF-8");
    if (!converter.Open()) return std::nullopt;
    bool lacking = false;
    std::string out = converter.Convert(text, [&lacking](std::string&, unsigned char lead, std::size_t) {
        lacking = true;
        return Utf8Length(lead);
    });
    if (lacking) return std::nullopt;
    return out;
}

bool IsUtf16Text(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
    const std::size_t units = std::min(bytes.size(), Utf16Sample) / 2;
    std::array<std::size_t, 2> zeros{};  // on the even and on the odd side
    for (std::size_t i = 0; i < 2 * units; ++i) zeros[i % 2] += bytes[i] == '\0' ? 1 : 0;
    const std::size_t more = std::max(zeros[0], zeros[1]);
    const std::size_t fewer = std::min(zeros[0], zeros[1]);
    // Most of a game file is Latin text, a zero in every unit; Cyrillic
    // names have none. Zeros on both sides alike are binary, not text.
    return units > 0 && 2 * more >= units && 8 * fewer <= more;
}

}  // namespace korvel
