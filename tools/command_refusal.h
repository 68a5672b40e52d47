// What a command of korvel-engine refuses, and the whole numbers its options
// take: a refusal carries the one line the command prints before it exits
// with status 2.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

struct CommandRefusal {
    std::string message;
};

// text as a whole number from low to high; else a refusal naming what.
inline int ParseWhole(std::string_view text, int low, int high, const char* what) {
    int value = 0;
    bool ok = !text.empty() && text.size() <= 9;
    for (char c : text) {
        ok = ok && c >= '0' && c <= '9';
        if (ok) value = value * 10 + (c - '0');
    }
    if (!ok || value < low || value > high)
        throw CommandRefusal{std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high) + ", got '" + std::string(text) + "'"};
    return value;
}

}  // namespace korvel
