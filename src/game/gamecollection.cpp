#include "game/gamecollection.h"

#include <algorithm>

#include "engine/move.h"
#include "files/gamefile.h"
#include "files/ioerror.h"
#include "notation/gamecheck.h"
#include "notation/pdngames.h"

namespace korvel {

namespace {

void Count(ResultCounts& counts, GameEnd end, int sideToMove) {
    switch (end) {
        case GameEnd::None: ++counts.Unknown; return;
        case GameEnd::Draw: ++counts.Draws; return;
        case GameEnd::WhiteWins: ++(sideToMove == 0 ? counts.Wins : counts.Losses); return;
        case GameEnd::BlackWins: ++(sideToMove == 1 ? counts.Wins : counts.Losses); return;
    }
}

std::string GameProblem(const std::string& name, std::size_t index, const GameFileRead& read) {
    std::string problem = name + ", game " + std::to_string(index + 1);
    if (read.Line > 0) problem += ", line " + std::to_string(read.Line);
    return problem + ": " + read.Problem;
}

}  // namespace

void GameCollection::Add(const GameFile& game) {
    Index(game);
    Merge();
}

void GameCollection::Index(const GameFile& game) {
    if (!CheckPositionText(game.StartPosition).empty()) return;
    ReplayBoard board;
    board.SetPosition(game.StartPosition);
    std::vector<Move> legal;
    // A position met twice in one game (kings shuffling) counts the game once.
    std::vector<std::uint64_t> seen;
    const std::size_t plies = std::min<std::size_t>(game.Moves.size(), CollectionPlies);
    for (std::size_t ply = 0; ply < plies; ++ply) {
        if (!board.ListLegalMoves(legal)) break;
        const auto found =
            std::find_if(legal.begin(), legal.end(), [&](const Move& m) { return SameMove(m, game.Moves[ply]); });
        if (found == legal.end() || legal.size() > 255) break;
        const std::uint64_t key = BookKey(board.Position());
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
            seen.push_back(key);
            MoveCount& counted = moves_.emplace_back();
            counted.Key = key;
            counted.LegalIndex = static_cast<std::uint8_t>(found - legal.begin());
            Count(counted.Results, game.Result.End, board.SideToMove());
        }
        board.Play(*found);
    }
    ++games_;
}

void GameCollection::Merge() {
    const auto before = [](const MoveCount& a, const MoveCount& b) {
        return a.Key != b.Key ? a.Key < b.Key : a.LegalIndex < b.LegalIndex;
    };
    // What was merged before stays sorted: only the new entries are sorted,
    // then merged in.
    const auto middle = moves_.begin() + static_cast<std::ptrdiff_t>(merged_);
    std::sort(middle, moves_.end(), before);
    std::inplace_merge(moves_.begin(), middle, moves_.end(), before);
    std::size_t kept = 0;
    positions_ = 0;
    for (std::size_t k = 0; k < moves_.size(); ++k) {
        if (kept > 0 && moves_[kept - 1].Key == moves_[k].Key && moves_[kept - 1].LegalIndex == moves_[k].LegalIndex) {
            ResultCounts& sum = moves_[kept - 1].Results;
            const ResultCounts& more = moves_[k].Results;
            sum.Wins += more.Wins;
            sum.Draws += more.Draws;
            sum.Losses += more.Losses;
            sum.Unknown += more.Unknown;
            continue;
        }
        if (kept == 0 || moves_[kept - 1].Key != moves_[k].Key) ++positions_;
        moves_[kept++] = moves_[k];
    }
    moves_.resize(kept);
    moves_.shrink_to_fit();
    merged_ = moves_.size();
}

CollectionAdded GameCollection::AddPdnText(std::string_view text, const std::string& name) {
    CollectionAdded added;
    const std::vector<GameFileRead> reads = ReadPdnGames(text);
    if (reads.empty()) added.Problems.push_back(name + ": no game in it");
    for (std::size_t k = 0; k < reads.size(); ++k) {
        if (!reads[k].Ok) {
            added.Problems.push_back(GameProblem(name, k, reads[k]));
            continue;
        }
        Index(reads[k].Game);
        ++added.Games;
    }
    Merge();
    return added;
}

CollectionAdded GameCollection::AddFile(const std::string& path) {
    CollectionAdded added;
    std::vector<GameFileRead> reads;
    try {
        reads = ReadGamesInFile(path);
    } catch (const IoError& error) {
        added.Problems.push_back(path + ": " + error.what());
        return added;
    }
    for (std::size_t k = 0; k < reads.size(); ++k) {
        if (!reads[k].Ok) {
            // A file that holds no game names it as a whole.
            added.Problems.push_back(reads.size() == 1 && reads[k].Line == 0 ? path + ": " + reads[k].Problem
                                                                             : GameProblem(path, k, reads[k]));
            continue;
        }
        Index(reads[k].Game);
        ++added.Games;
    }
    Merge();
    return added;
}

std::vector<Continuation> GameCollection::Continuations(const Position& position, const GrownBook* book) const {
    std::vector<Continuation> rows;
    ReplayBoard board;
    board.SetPosition(position);
    std::vector<Move> legal;
    if (!board.ListLegalMoves(legal)) return rows;
    const auto row = [&rows](const Move& m) -> Continuation& {
        for (Continuation& c : rows)
            if (SameMove(c.Played, m)) return c;
        return rows.emplace_back(Continuation{m, {}, std::nullopt, std::nullopt});
    };
    if (book != nullptr)
        for (const BookMove& m : book->Moves(position)) row(m.Played).BookValue = m.Value;
    const std::uint64_t key = BookKey(position);
    const auto first = std::lower_bound(moves_.begin(), moves_.end(), key,
                                        [](const MoveCount& m, std::uint64_t k) { return m.Key < k; });
    for (auto counted = first; counted != moves_.end() && counted->Key == key; ++counted)
        if (counted->LegalIndex < legal.size()) row(legal[counted->LegalIndex]).Results = counted->Results;
    // The book's order first (best first, as it lists them); the rest by games.
    std::stable_sort(rows.begin(), rows.end(), [](const Continuation& a, const Continuation& b) {
        if (a.BookValue.has_value() != b.BookValue.has_value()) return a.BookValue.has_value();
        if (a.BookValue) return *a.BookValue > *b.BookValue;
        return a.Results.Games() > b.Results.Games();
    });
    std::vector<std::string> after;
    after.reserve(rows.size());
    for (const Continuation& c : rows) {
        board.SetPosition(position);
        board.Play(c.Played);
        after.push_back(PositionToString(board.Position()));
    }
    std::vector<std::optional<OpeningName>> names = OpeningsEndingAt(after);
    for (std::size_t k = 0; k < rows.size(); ++k) rows[k].Opening = std::move(names[k]);
    return rows;
}

}  // namespace korvel
