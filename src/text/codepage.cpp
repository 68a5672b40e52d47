#include "text/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>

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

    // Converts text; at a character the target lacks, calls onBad with the
    // output so far and the number of input bytes to skip.
    template <class OnBad>
    std::string Convert(const std::string& text, OnBad onBad) {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return out;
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
            const std::size_t skip = std::min(inLeft, onBad(out, static_cast<unsigned char>(*in)));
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
    return converter.Convert(text, [](std::string& out, unsigned char lead) {
        out.push_back('?');
        return Utf8Length(lead);
    });
}

std::string Windows1251ToUtf8(const std::string& bytes) {
    Converter converter("UTF-8", "WINDOWS-1251");
    return converter.Convert(bytes, [](std::string& out, unsigned char) {
        out += Replacement;
        return std::size_t{1};
    });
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
