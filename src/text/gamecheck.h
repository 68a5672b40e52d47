// What the game readers and the PDN writer share: walking a game on the
// engine's board without leaving a trace there, the legal moves in the order
// the generator lists them, and the pieces of a reader's error messages.
//
// Used by the game file units and the judging of a game's result
// (game/draws) only; the window and the tests go through gamefile.h and pdn.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vars.h"
#include "text/gamedata.h"

namespace korvel {

// The readers and the writer walk through a game on the engine's one board
// and generate into ply 0's move list; both are put back when they are done,
// so the window's position and its list of legal moves survive any read. The
// deeper plies' records are a search's scratch, written before they are read,
// and are not kept.
class EngineStateKeeper {
public:
    EngineStateKeeper();
    ~EngineStateKeeper();
    EngineStateKeeper(const EngineStateKeeper&) = delete;
    EngineStateKeeper& operator=(const EngineStateKeeper&) = delete;

private:
    tmove moves_[MaxMovesPerPly + 1];
    std::int32_t ends_[MoveListPlies + 1];
    std::uint8_t board_[BoardStorage];
    std::uint8_t side_, white_, black_;
    std::uint64_t key_;
};

// The legal moves of the board's position in generation order. False when
// the position has more moves than a ply's list holds: the engine could not
// play on from it.
bool ListLegalMoves(std::vector<tmove>& legal);

// A piece of a file quoted in a message: printable, and short enough for a box.
std::string Quoted(std::string_view text);

// "White" for side 0, "Black" for side 1.
const char* SideName(int side);

// The text without the blanks (spaces, tabs) around it.
std::string_view Trimmed(std::string_view text);

// The text after a UTF-8 byte order mark, or the whole text when it has none.
std::string_view WithoutByteOrderMark(std::string_view text);

// A read that failed on the given line (0: the file as a whole).
tgamefileread ReadFailure(int line, std::string problem);

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace korvel
