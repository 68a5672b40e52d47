#include "game/setupboard.h"

#include <utility>

#include "engine/setup.h"

namespace korvel {

namespace {

// The place of a playable cell in the position string, or -1.
int PlaceOf(int cell) {
    for (int k = 0; k < 32; ++k)
        if (PlayableCells[k] == cell) return k;
    return -1;
}

char LetterOf(std::uint8_t piece) {
    switch (piece) {
        case WhiteMan: return 'w';
        case WhiteKing: return 'W';
        case BlackMan: return 'b';
        case BlackKing: return 'B';
        default: return '.';
    }
}

constexpr char CycleOrder[] = {'.', 'w', 'W', 'b', 'B'};

}  // namespace

SetUpBoard::SetUpBoard(std::string position) : position_(std::move(position)) {
    // A short text must not leave the side to move out of reach.
    position_.resize(PositionStringLength, '.');
    if (position_[32] != 'w') position_[32] = 'b';
}

std::uint8_t SetUpBoard::PieceOn(int cell) const {
    const int k = PlaceOf(cell);
    if (k < 0) return Empty;
    switch (position_[k]) {
        case 'w': return WhiteMan;
        case 'W': return WhiteKing;
        case 'b': return BlackMan;
        case 'B': return BlackKing;
        default: return Empty;
    }
}

void SetUpBoard::Cycle(int cell) {
    const int k = PlaceOf(cell);
    if (k < 0) return;
    int at = 0;
    while (at < 5 && CycleOrder[at] != position_[k]) ++at;
    // Row 8 is White's last row (places 0..3), row 1 Black's (28..31).
    const bool whiteLastRow = k < 4, blackLastRow = k >= 28;
    char next;
    do {
        at = (at + 1) % 5;
        next = CycleOrder[at];
    } while ((next == 'w' && whiteLastRow) || (next == 'b' && blackLastRow));
    position_[k] = next;
}

void SetUpBoard::Put(int cell, std::uint8_t piece) {
    const int k = PlaceOf(cell);
    if (k >= 0) position_[k] = LetterOf(piece);
}

bool SetUpBoard::Move(int from, int to) {
    const int source = PlaceOf(from), target = PlaceOf(to);
    if (source < 0 || target < 0 || source == target || position_[source] == '.') return false;
    char piece = position_[source];
    // Row 8 is White's last row (places 0..3), row 1 Black's (28..31).
    if (piece == 'w' && target < 4) piece = 'W';
    if (piece == 'b' && target >= 28) piece = 'B';
    position_[target] = piece;
    position_[source] = '.';
    return true;
}

void SetUpBoard::Clear() { position_.replace(0, 32, 32, '.'); }

void SetUpBoard::SetInitial() { position_ = InitialPosition; }

void SetUpBoard::SetSideToMove(std::uint8_t side) { position_[32] = side == 0 ? 'w' : 'b'; }

PositionCheck SetUpBoard::Check() const { return CheckSetUpPosition(position_); }

}  // namespace korvel
