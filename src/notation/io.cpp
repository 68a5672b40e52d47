#include "notation/io.h"

#include "engine/position.h"

namespace korvel {

namespace {

// A record that is not a generated move must still print, never read past
// the name table.
const char* NameOf(std::uint8_t cell) { return cell < BoardCells ? SquareNames[cell] : ""; }

}  // namespace

std::string MoveToShortText(Move m) {
    std::string text = NameOf(m.From);
    if (m.CaptureCount != 0) text += ':';
    text += NameOf(m.To);
    return text;
}

std::string MoveToLongText(Move m) {
    std::string text = NameOf(m.From);
    if (m.CaptureCount != 0) text += ':';
    for (int i = 0; i < m.CaptureCount && i < MaxCaptured; ++i) {
        text += NameOf(m.Captured[i]);
        text += ':';
    }
    text += NameOf(m.To);
    return text;
}

std::string_view NextToken(std::string_view& text, char separator) {
    const auto p = text.find(separator);
    const std::string_view token = text.substr(0, p);
    text.remove_prefix(p == std::string_view::npos ? text.size() : p + 1);
    return token;
}

std::string SplitToken(std::string& text, char separator) {
    std::string_view rest = text;
    std::string token(NextToken(rest, separator));
    text.erase(0, text.size() - rest.size());
    return token;
}

}  // namespace korvel
