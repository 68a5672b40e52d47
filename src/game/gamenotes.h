// The notes an opened PDN game brought along with its moves: the comment
// before its first move and, for each move, its suffix ("!?"), its comment
// and its variations. They belong to the record's plies: kept while the
// record is stepped through, cut with it when a new move cuts it, and
// written back when the game is saved as PDN.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "notation/gamedata.h"

namespace korvel {

class GameNotes {
public:
    // The notes of a game read from a file; none for a .kvg game.
    static GameNotes OfGame(const GameFile& game);

    // The comment before the first move, "" for none.
    const std::string& Comment() const { return comment_; }
    // The notes of ply (1 for the first move), nullptr when it has none.
    const MoveNotes* OfPly(std::int32_t ply) const;
    // The notes of ply, made when it had none; ply >= 1.
    MoveNotes& ForPly(std::int32_t ply);
    // Keeps the notes of plies 1..plies: a new move replaced the rest.
    void CutTo(std::int32_t plies);
    bool Empty() const;
    // Puts the notes into game, whose moves are the record's: a game
    // without notes is left as it was, so that its file is written as
    // before.
    void WriteInto(GameFile& game) const;

private:
    std::string comment_;
    std::vector<MoveNotes> plies_;  // plies_[k]: ply k + 1
};

// A line that could have been played instead of a ply's move, from the
// position before it: a variation the file gave, or the analysis's better
// line.
struct PlyVariation {
    std::string Text;         // as the file wrote it; the moves' text for a better line
    std::vector<Move> Moves;  // as far as they are legal
    bool Whole = true;        // every move of Text was read
    bool Better = false;      // the analysis's better line
};

// The variation shown on the board instead of the record.
struct ShownVariation {
    std::int32_t Ply = 0;  // the ply whose move it replaces
    int Index = 0;         // among the ply's variations (GameFlow::Variations)
    PlyVariation Line;
    std::vector<std::string> Positions;  // Positions[k]: after k of its moves
    std::int32_t Step = 0;               // the moves of it shown
};

// A comment as a person reads it: without the [%...] commands programs
// write there for each other (the analysis shows its score itself).
std::string ReadableComment(std::string_view comment);

}  // namespace korvel
