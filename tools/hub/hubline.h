// The line syntax of the Hub protocol (version 2): a command word followed by
// arguments `name=value`, a value in double quotes when it holds a space, an
// '=' or nothing at all, and flags without a value.
//
// Peers must ignore what they do not understand, so reading is lenient: extra
// blanks are skipped, an unclosed quote runs to the end of the line, and
// nothing read ever fails. Writing quotes exactly what needs quotes.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::hub {

struct HubArgument {
    std::string Name;
    std::string Value;      // empty for a flag
    bool HasValue = false;  // false for a flag such as `go think`
};

struct HubLine {
    std::string Command;  // empty for a blank line
    std::vector<HubArgument> Arguments;

    // The value of the first argument of that name, if it has one.
    std::optional<std::string> Value(std::string_view name) const;
    // Whether an argument of that name stands, with or without a value.
    bool Has(std::string_view name) const;
};

HubLine ParseHubLine(std::string_view text);

// Reads a value that must be a whole or real number, all of it.
template <typename T>
bool ReadHubNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Builds an outgoing line: Add appends `name=value`, quoted when needed.
class HubLineWriter {
public:
    explicit HubLineWriter(std::string_view command) : text_(command) {}
    HubLineWriter& Add(std::string_view name, std::string_view value);
    HubLineWriter& Add(std::string_view name, long long value);
    HubLineWriter& Flag(std::string_view name);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

}  // namespace korvel::hub
