#include "search/levels.h"

namespace korvel {

int ReadLevel(std::string_view text) {
    if (text == "full") return FullStrength;
    if (text.empty() || text.size() > 2) return -1;
    int level = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        level = level * 10 + (c - '0');
    }
    return IsLevel(level) ? level : -1;
}

std::string LevelText(int level) { return level == FullStrength ? "full" : std::to_string(level); }

}  // namespace korvel
