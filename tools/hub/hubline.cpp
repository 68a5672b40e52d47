#include "hub/hubline.h"

namespace korvel::hub {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A value needs quotes when a reader would otherwise split or misread it.
bool NeedsQuotes(std::string_view value) {
    if (value.empty()) return true;
    for (char c : value)
        if (IsBlank(c) || c == '=' || c == '"') return true;
    return false;
}

}  // namespace

std::optional<std::string> HubLine::Value(std::string_view name) const {
    for (const HubArgument& argument : Arguments)
        if (argument.Name == name && argument.HasValue) return argument.Value;
    return std::nullopt;
}

bool HubLine::Has(std::string_view name) const {
    for (const HubArgument& argument : Arguments)
        if (argument.Name == name) return true;
    return false;
}

HubLine ParseHubLine(std::string_view text) {
    HubLine line;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && IsBlank(text[i])) ++i;
    };
    const auto readWord = [&] {
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i]) && text[i] != '=') ++i;
        return std::string(text.substr(start, i - start));
    };

    skipBlanks();
    line.Command = readWord();
    while (true) {
        skipBlanks();
        if (i >= text.size()) break;
        HubArgument argument;
        argument.Name = readWord();
        skipBlanks();
        if (i < text.size() && text[i] == '=') {
            ++i;
            skipBlanks();
            argument.HasValue = true;
            if (i < text.size() && text[i] == '"') {
                const std::size_t start = ++i;
                while (i < text.size() && text[i] != '"') ++i;
                argument.Value = std::string(text.substr(start, i - start));
                if (i < text.size()) ++i;  // the closing quote
            } else {
                const std::size_t start = i;
                while (i < text.size() && !IsBlank(text[i])) ++i;
                argument.Value = std::string(text.substr(start, i - start));
            }
        }
        // A value after a stray '=' belongs to no name; drop it.
        if (argument.Name.empty()) {
            if (!argument.HasValue) ++i;
            continue;
        }
        line.Arguments.push_back(std::move(argument));
    }
    return line;
}

HubLineWriter& HubLineWriter::Add(std::string_view name, std::string_view value) {
    text_ += ' ';
    text_ += name;
    text_ += '=';
    if (NeedsQuotes(value)) {
        // The protocol has no escape for a quote inside a value: drop it
        // rather than end the value early.
        text_ += '"';
        for (char c : value)
            if (c != '"') text_ += c;
        text_ += '"';
    } else {
        text_ += value;
    }
    return *this;
}

HubLineWriter& HubLineWriter::Add(std::string_view name, long long value) { return Add(name, std::to_string(value)); }

HubLineWriter& HubLineWriter::Flag(std::string_view name) {
    text_ += ' ';
    text_ += name;
    return *this;
}

}  // namespace korvel::hub
