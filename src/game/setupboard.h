// The board of the set-up mode: a position put together square by square,
// which becomes a game (GameFlow::StartFromPosition) when the mode is left.
//
// It lives apart from the engine's board, which keeps the game being left
// until the new one starts. A click cycles a square through the pieces
// (empty, white man, white king, black man, black king), passing over a man
// on its own last row, where no man can stand.
#pragma once

#include <cstdint>
#include <string>

#include "engine/position.h"

namespace korvel {

class SetUpBoard {
public:
    // Begins from a position string, usually the one shown.
    explicit SetUpBoard(std::string position = InitialPosition);

    // The piece code on a playable cell (Empty for any other cell).
    std::uint8_t PieceOn(int cell) const;
    // The next piece on cell in the cycle; other cells are left alone.
    void Cycle(int cell);
    // Puts piece (Empty, WhiteMan, WhiteKing, BlackMan, BlackKing) on cell.
    void Put(int cell, std::uint8_t piece);
    // Moves the piece on from to another playable cell, over whatever stood
    // there; a man taken to its own last row arrives crowned. False, and
    // nothing changed, when from is empty or either cell is not playable.
    bool Move(int from, int to);
    void Clear();
    void SetInitial();
    std::uint8_t SideToMove() const { return position_[32] == 'w' ? 0 : 1; }
    void SetSideToMove(std::uint8_t side);

    // The 33-character position string as it stands.
    const std::string& Position() const { return position_; }
    // Whether a game can start from it, and if not, why.
    PositionCheck Check() const;

private:
    std::string position_;
};

}  // namespace korvel
