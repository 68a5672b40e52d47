// The grown book: positions the engine searched itself, each with the
// search's score, grown out from the initial position by drop-out expansion
// (files/book_growth.h). Unlike fly.dat's lines it holds no moves: a book
// move is a legal move whose position the book holds, valued by the book's
// minimax over what lies beneath it. The file's layout is in docs/book.md.
//
// A file that is not whole and sound is refused as a whole with a message
// that names it and what is wrong; the engine then plays without a book.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/position.h"
#include "engine/random.h"

namespace korvel {

// The grown book's file name in the data folder.
inline constexpr const char* GrownBookFile = "korvel-book.bin";

// A position's key in the book: the same on every run and machine, unlike
// the search's keys, which are drawn at start-up (docs/book.md gives the
// formula).
std::uint64_t BookKey(const Position& position);

// One position of the book.
struct GrownBookEntry {
    std::uint64_t Key = 0;
    // The search's score for the side to move, a man about 100.
    std::int16_t Score = 0;
    // Every legal move of the position leads to a position of the book.
    bool Expanded = false;
};

// A legal move with the book's value of it for the side that plays it.
struct BookMove {
    Move Played;
    std::int32_t Value = 0;
};

// A move of an expanded position and the entry of the position it leads to.
struct BookChild {
    Move Played;
    int Index = 0;
};

// A small margin: moves within it of the best are the book's sound moves,
// those a random opening draws from.
constexpr std::int32_t SoundMoveMargin = 10;
// The engine playing to win plays the book's best move, drawn at random
// only among moves valued alike: drawn from all the sound moves, the book
// cost it 30 Elo against itself without a book at 0.1 s a move (docs/book.md).
constexpr std::int32_t EngineBookMargin = 0;

class GrownBook {
public:
    // The effort behind every score, kept in the file so that growth goes on
    // as it began.
    std::uint32_t NodesPerSearch = 0;
    // How much a ply of depth weighs against a move's drop below the best
    // when growth chooses where to grow (docs/book.md).
    std::uint32_t PlyCost = 0;

    // Reads the file at path in place of what the book held. On failure the
    // book is left empty and the message names the file and the fault. A
    // book read is ready (Prepare): any number of threads may ask it at
    // once.
    std::string Read(const std::string& path);
    // The same from bytes already read; name is the file's for the message.
    std::string ReadBytes(std::string_view bytes, const std::string& name);
    // The file's bytes: entries sorted by key.
    std::string Bytes() const;
    // Replaces the file at path whole, or leaves it and throws IoError.
    void Write(const std::string& path) const;

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const GrownBookEntry& Entry(std::size_t index) const { return entries_[index]; }
    // The index of the position of key, -1 when the book lacks it.
    int Find(std::uint64_t key) const;
    // Adds a new position (its key not yet in the book); returns its index.
    int Add(std::uint64_t key, std::int16_t score);
    void MarkExpanded(int index) {
        entries_[static_cast<std::size_t>(index)].Expanded = true;
        values_.clear();
        prepared_ = false;
    }

    // The legal moves of an expanded position of the book, each valued by
    // the book, best first (the generator's order among equals); none when
    // the book holds the position unexpanded or not at all.
    std::vector<BookMove> Moves(const Position& position) const;
    // Those of Moves no more than margin worse than the best.
    std::vector<BookMove> SoundMoves(const Position& position, std::int32_t margin = SoundMoveMargin) const;

    // The moves of the expanded entry at index, whose position is position,
    // each to its entry (the generator's order); none for an entry not
    // expanded. Found once per entry, then kept: an expanded entry's moves
    // never change.
    std::vector<BookChild> Children(const Position& position, int index) const;

    // The book's value of an entry for its side to move: the search's
    // score at a position not expanded, the best of its moves' values at
    // one that is. Worked out after every change, at the first question.
    std::int32_t Value(int index) const;

    // Works out every value and the moves of every position reached from
    // the initial one now, so that the questions after it change nothing
    // and may come from several threads, until the book changes again.
    void Prepare() const;

private:
    void ComputeValues() const;
    std::int32_t ValueFrom(const Position& position, int index) const;

    std::vector<GrownBookEntry> entries_;
    std::unordered_map<std::uint64_t, int> index_;
    // Minimax values, one per entry; empty after a change.
    mutable std::vector<std::int32_t> values_;
    mutable std::vector<std::uint8_t> valueState_;
    mutable std::vector<std::vector<BookChild>> children_;
    mutable std::vector<std::uint8_t> childrenFound_;
    mutable bool prepared_ = false;
};

// One of the book's sound moves from position, drawn at random; none when
// the book has no moves there.
std::optional<Move> ChooseBookMove(const GrownBook& book, const Position& position, RandomSource& random,
                                   std::int32_t margin = SoundMoveMargin);

// As long as the level book's lines are, about: a random opening leaves the
// players the game from there.
constexpr int RandomOpeningPlies = 8;

// A random opening from the initial position: sound moves drawn one after
// another, at most plies of them, fewer where the book ends.
std::vector<Move> RandomBookOpening(const GrownBook& book, RandomSource& random, int plies,
                                    std::int32_t margin = SoundMoveMargin);

}  // namespace korvel
