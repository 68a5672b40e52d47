// A game as a file holds it, whatever the format: its start position, every
// ply since, and what the format adds (the settings of a .kvg file, the tags
// of PDN); and the outcome of reading one, which is the whole game or the
// place and nature of the first fault, never part of a game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "notation/result.h"

namespace korvel {

// A file longer than this is not a game; reading stops there.
constexpr int MaxGameFilePlies = 10000;
constexpr std::size_t MaxGameFileBytes = std::size_t{16} << 20;

struct PdnTag {
    std::string Name;
    std::string Value;
};

// What PDN writes about a move besides the move itself. Whitespace runs
// inside are kept as single spaces; the texts are as the file gave them.
struct MoveNotes {
    // "!", "?", "!!", "??", "!?" or "?!" written after the move (or given
    // as NAG $1..$6); "" for none.
    std::string Suffix;
    // The texts of its {comments}, without the braces, joined by a space.
    std::string Comment;
    // Each (variation) that follows it, without its outer parentheses: the
    // moves that could have been played instead of it.
    std::vector<std::string> Variations;

    bool Empty() const { return Suffix.empty() && Comment.empty() && Variations.empty(); }
};

// A game as a file holds it: where it starts and every ply since.
struct GameFile {
    std::string StartPosition;  // 33-character position string
    std::vector<Move> Moves;    // legal moves as the generator lists them

    // The settings lines of a .kvg file; HasSettings is false after PDN.
    bool HasSettings = false;
    std::string PlayerName;  // bytes as in the file (Windows-1251 in .kvg)
    std::uint8_t ComputerSide = 2;
    std::uint8_t ControlMode = 1;
    std::int32_t TimeMinutes = 5;
    std::uint8_t MaxDepth = 99;

    // PDN tags in file order, values unescaped (UTF-8 as written here).
    std::vector<PdnTag> Tags;
    // PDN's notes: Notes[k] follows Moves[k]. Empty when the text gave none,
    // else as long as Moves. Comment: the comments before the first move.
    std::vector<MoveNotes> Notes;
    std::string Comment;

    // The result the game was given: PDN's result, or the record's when the
    // game is saved. A .kvg file keeps none.
    GameOutcome Result;
};

// The outcome of a read: the game, or the 1-based line of the first fault
// (0 when the fault is the file as a whole) and the problem in plain words.
struct GameFileRead {
    bool Ok = false;
    GameFile Game;
    int Line = 0;
    std::string Problem;
    // What of the file's text was not read as written (bytes of no
    // character, pdnencoding.h), in words; empty when nothing was lost.
    std::string Warning;
};

}  // namespace korvel
