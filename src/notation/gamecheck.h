// What the game readers and the PDN writer share: a board of their own to
// walk a game on, the legal moves in the order the generator lists them, and
// the pieces of a reader's error messages.
//
// Used by the game file units and the judging of a game's result
// (game/draws) only; the window and the tests go through gamefile.h and pdn.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "engine/position.h"
#include "notation/gamedata.h"

namespace korvel {

// A position of a reader's or writer's own and the move lists its legal
// moves are generated into. Each read or write makes one and shares it with
// nobody, so that games are read and written on any number of threads at
// once, and the program's own board is never touched.
class ReplayBoard {
public:
    ReplayBoard();
    // A position string the caller has checked (CheckPosition).
    void SetPosition(std::string_view text);
    // Plays a legal move of the position.
    void Play(const Move& m);
    // The legal moves of the position in generation order. False when the
    // position has more moves than a ply's list holds: the engine could not
    // play on from it.
    bool ListLegalMoves(std::vector<Move>& legal);

    // A position whole, as another board or this one held it.
    void SetPosition(const korvel::Position& position) { position_ = position; }
    const korvel::Position& Position() const { return position_; }
    int SideToMove() const { return position_.SideToMove; }

private:
    korvel::Position position_{};
    // Only ply 0's slice is used; the stack is the generator's unit.
    std::unique_ptr<MoveStack> moves_;
};

// A piece of a file quoted in a message: printable, and short enough for a box.
std::string Quoted(std::string_view text);

// "White" for side 0, "Black" for side 1.
const char* SideName(int side);

// The text without the blanks (spaces, tabs) around it.
std::string_view Trimmed(std::string_view text);

// The text after a UTF-8 byte order mark, or the whole text when it has none.
std::string_view WithoutByteOrderMark(std::string_view text);

// A read that failed on the given line (0: the file as a whole).
GameFileRead ReadFailure(int line, std::string problem);

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace korvel
