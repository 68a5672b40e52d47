// A collection of games for the opening explorer: the program's own games
// and the player's, indexed by the positions of their first plies, so that
// for any position one learns what was played there and how it went.
//
// Only positions are kept, not the games: each position of a game's opening
// by a key (BookKey, the same on every run), each move played there by its
// place in the position's legal moves, and the results counted. A game that
// transposes into a position counts there as every other game does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/position.h"
#include "files/grown_book.h"
#include "notation/gamedata.h"
#include "notation/openings.h"

namespace korvel {

// How deep into each game the collection looks: the opening and a little
// beyond, where games stop sharing positions anyway.
constexpr int CollectionPlies = 40;

// Games counted for the side to move in the position they were counted at.
struct ResultCounts {
    std::uint32_t Wins = 0;
    std::uint32_t Draws = 0;
    std::uint32_t Losses = 0;
    // Games without a result (unfinished, or none written) are counted here.
    std::uint32_t Unknown = 0;

    std::uint32_t Games() const { return Wins + Draws + Losses + Unknown; }
};

// A move of a position, what the collection knows of it and what the book
// thinks of it.
struct Continuation {
    Move Played;
    ResultCounts Results;
    // The named opening whose line ends in the position after the move.
    std::optional<OpeningName> Opening;
    // The book's value of the move for the side that plays it (a man about
    // 100), when the book holds the position expanded.
    std::optional<std::int32_t> BookValue;
};

// What adding games came to: how many were added and, for each that was
// not, the file, the game and the fault, in words.
struct CollectionAdded {
    int Games = 0;
    std::vector<std::string> Problems;
};

class GameCollection {
public:
    // Adds a game read from a file. One that does not start from a sound
    // position adds nothing; its moves are counted as far as they are legal.
    void Add(const GameFile& game);
    // Every game of a PDN text; name (the file's) heads each problem. A game
    // with a fault is left out and named, the others are added.
    CollectionAdded AddPdnText(std::string_view text, const std::string& name);
    // Every game of a PDN or .kvg file. A file that cannot be read adds
    // nothing and is named with the reason.
    CollectionAdded AddFile(const std::string& path);

    // The games added.
    std::size_t Games() const { return games_; }
    // The positions known.
    std::size_t Positions() const { return positions_; }

    // The moves of position that games played or the book values, the
    // book's best first, then those the book does not know by the number
    // of games; none for a position neither knows.
    std::vector<Continuation> Continuations(const Position& position, const GrownBook* book = nullptr) const;

private:
    // A move of a position and the games that played it there: one flat
    // sorted array, a few dozen bytes for each move of each position, where
    // a map of positions would take three times as much.
    struct MoveCount {
        std::uint64_t Key = 0;  // the position's BookKey
        ResultCounts Results;
        // The move's place among the legal moves of the position.
        std::uint8_t LegalIndex = 0;
    };
    // Counts the game's plies at the end of moves_, unsorted.
    void Index(const GameFile& game);
    // Sorts what Index added in among the rest, one entry for each move.
    void Merge();

    std::vector<MoveCount> moves_;
    std::size_t games_ = 0;
    std::size_t positions_ = 0;
    // The entries of moves_ already sorted and merged.
    std::size_t merged_ = 0;
};

}  // namespace korvel
