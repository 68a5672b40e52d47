#include "hub/hubnotation.h"

#include <algorithm>

#include "engine/move.h"
#include "engine/position.h"

namespace korvel::hub {

namespace {

// Square n counted from a1 is square Mirrored(n) counted from b8, and the
// other way round: the rows in the other order, each read left to right.
int Mirrored(int number) {
    const int row = (number - 1) / 4;
    const int column = (number - 1) % 4;
    return (7 - row) * 4 + column + 1;
}

// The square number of a board cell, 0 for a border cell.
int NumberOfCell(int cell, MoveSquares squares) {
    for (int i = 0; i < 32; ++i)
        if (PlayableCells[i] == cell) return squares == MoveSquares::FromA1 ? Mirrored(i + 1) : i + 1;
    return 0;
}

// The board cell of a square number (1..32).
int CellOfNumber(int number, MoveSquares squares) {
    return PlayableCells[(squares == MoveSquares::FromA1 ? Mirrored(number) : number) - 1];
}

// Reads "12-16" or "12x19x16": the numbers and whether 'x' separated them.
bool ReadNumbers(std::string_view text, std::vector<int>& numbers, bool& capture) {
    numbers.clear();
    capture = false;
    std::size_t i = 0;
    while (true) {
        int value = 0;
        int digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 3) {
            value = value * 10 + (text[i++] - '0');
            ++digits;
        }
        if (digits == 0 || value < 1 || value > 32) return false;
        numbers.push_back(value);
        if (i == text.size()) break;
        const char separator = text[i++];
        if (separator == 'x' || separator == 'X' || separator == ':') {
            capture = true;
        } else if (separator != '-' || capture || numbers.size() > 1) {
            return false;
        }
    }
    return numbers.size() >= 2 && (capture || numbers.size() == 2);
}

}  // namespace

std::optional<std::string> PositionFromHub(std::string_view hub) {
    if (hub.size() != 33 || (hub[0] != 'W' && hub[0] != 'B')) return std::nullopt;
    std::string position(33, '.');
    for (int i = 0; i < 32; ++i) {
        const char c = hub[i + 1];
        if (c == 'e' || c == 'E') continue;
        if (c != 'w' && c != 'b' && c != 'W' && c != 'B') return std::nullopt;
        position[i] = c;
    }
    position[32] = hub[0] == 'W' ? 'w' : 'b';
    return position;
}

std::string PositionToHub(std::string_view position) {
    std::string hub(33, 'e');
    hub[0] = position.size() > 32 && position[32] == 'w' ? 'W' : 'B';
    for (int i = 0; i < 32 && i < static_cast<int>(position.size()); ++i)
        if (position[i] != '.') hub[i + 1] = position[i];
    return hub;
}

std::string MoveToHub(const Move& m, MoveSquares squares) {
    std::string text = std::to_string(NumberOfCell(m.From, squares));
    text += m.CaptureCount == 0 ? '-' : 'x';
    text += std::to_string(NumberOfCell(m.To, squares));
    for (int i = 0; i < m.CaptureCount; ++i) {
        text += 'x';
        text += std::to_string(NumberOfCell(m.Captured[i], squares));
    }
    return text;
}

HubMoveMatch MatchHubMove(std::string_view text, const std::vector<Move>& legal, MoveSquares squares) {
    std::vector<int> numbers;
    bool capture = false;
    if (!ReadNumbers(text, numbers, capture))
        return {nullptr, "is not a move: from-to, or fromxto and x before each square taken"};
    const int from = CellOfNumber(numbers[0], squares);
    const int to = CellOfNumber(numbers[1], squares);
    std::vector<int> taken;
    for (std::size_t i = 2; i < numbers.size(); ++i) taken.push_back(CellOfNumber(numbers[i], squares));
    std::sort(taken.begin(), taken.end());

    const Move* found = nullptr;
    bool ambiguous = false;
    for (const Move& m : legal) {
        if (m.From != from || m.To != to || (m.CaptureCount > 0) != capture) continue;
        if (!taken.empty()) {
            std::vector<int> captured(m.Captured, m.Captured + m.CaptureCount);
            std::sort(captured.begin(), captured.end());
            if (captured != taken) continue;
        }
        if (!found)
            found = &m;
        else if (!SameOutcome(*found, m))
            ambiguous = true;
    }
    if (!found) return {nullptr, "is not a legal move"};
    if (ambiguous) return {nullptr, "is ambiguous: give the captured squares"};
    return {found, {}};
}

const Move* FindHubMove(std::string_view text, const std::vector<Move>& legal) {
    return MatchHubMove(text, legal).Matched;
}

}  // namespace korvel::hub
