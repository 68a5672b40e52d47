#include "notation/gamecheck.h"

#include <cstdio>
#include <utility>

#include "engine/generator.h"
#include "engine/move.h"

namespace korvel {

ReplayBoard::ReplayBoard() : moves_(std::make_unique_for_overwrite<MoveStack>()) {
    korvel::SetPosition(position_, InitialPosition);
}

void ReplayBoard::SetPosition(std::string_view text) { korvel::SetPosition(position_, text); }

void ReplayBoard::Play(const Move& m) { MakeMove(position_, m); }

bool ReplayBoard::ListLegalMoves(std::vector<Move>& legal) {
    GenerateCaptures(position_, *moves_, 0);
    if (moves_->MoveListEnd[0] == 0) GenerateQuiet(position_, *moves_, 0);
    const int count = moves_->MoveListEnd[0];
    legal.clear();
    if (count > MaxMovesPerPly) return false;
    for (int i = 1; i <= count; ++i) {
        Move m = moves_->MoveList[i];
        // Entries past the count are whatever the list held before; a move
        // handed out is the same bytes whatever ran earlier.
        for (int k = m.CaptureCount; k < MaxCaptured; ++k) m.Captured[k] = m.CapturedPieces[k] = 0;
        legal.push_back(m);
    }
    return true;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t Longest = 24;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < Longest; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            out += code;
        }
    }
    if (text.size() > Longest) out += "...";
    return out + "\"";
}

const char* SideName(int side) { return side == 0 ? "White" : "Black"; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    if (text.substr(0, Mark.size()) == Mark) text.remove_prefix(Mark.size());
    return text;
}

GameFileRead ReadFailure(int line, std::string problem) {
    GameFileRead result;
    result.Line = line;
    result.Problem = std::move(problem);
    return result;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace korvel
