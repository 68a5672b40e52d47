#include "game/puzzles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/generator.h"
#include "engine/move.h"
#include "notation/pdngames.h"

namespace korvel {

namespace {

std::string TagOf(const GameFile& game, std::string_view name) {
    for (const PdnTag& tag : game.Tags)
        if (tag.Name == name) return tag.Value;
    return {};
}

int NumberOr(std::string_view text, int fallback) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() ? value : fallback;
}

}  // namespace

PuzzleCollection ReadPuzzles(std::string_view pdnText) {
    PuzzleCollection collection;
    std::set<int> ids;
    const std::vector<GameFileRead> games = ReadPdnGames(pdnText);
    for (std::size_t n = 0; n < games.size(); ++n) {
        const GameFileRead& read = games[n];
        const std::string place = "puzzle " + std::to_string(n + 1);
        if (!read.Ok) {
            collection.Problems.push_back(place + ", line " + std::to_string(read.Line) + ": " + read.Problem);
            continue;
        }
        if (read.Game.Moves.empty()) {
            collection.Problems.push_back(place + ": no solution");
            continue;
        }
        Puzzle puzzle;
        puzzle.Id = NumberOr(TagOf(read.Game, "Round"), static_cast<int>(n + 1));
        if (!ids.insert(puzzle.Id).second) {
            collection.Problems.push_back(place + ": number " + std::to_string(puzzle.Id) + " twice");
            continue;
        }
        puzzle.StartPosition = read.Game.StartPosition;
        puzzle.Solution = read.Game.Moves;
        puzzle.Theme = TagOf(read.Game, "Theme");
        puzzle.Difficulty = std::clamp(NumberOr(TagOf(read.Game, "Difficulty"), 0), 0, 5);
        collection.Puzzles.push_back(std::move(puzzle));
    }
    return collection;
}

GlickoRating StartingRating(const Puzzle& puzzle) {
    const int band = puzzle.Difficulty == 0 ? 3 : puzzle.Difficulty;
    return {900.0 + 200.0 * band, 250.0, 0.06};
}

GlickoRating PuzzleProgress::RatingOf(const Puzzle& puzzle) const {
    const auto found = PuzzleRatings.find(puzzle.Id);
    return found == PuzzleRatings.end() ? StartingRating(puzzle) : found->second;
}

void PuzzleProgress::Record(const Puzzle& puzzle, bool solved) {
    const GlickoRating puzzleBefore = RatingOf(puzzle);
    const GlickoGame playerGame{puzzleBefore, solved ? 1.0 : 0.0};
    const GlickoGame puzzleGame{Player, solved ? 0.0 : 1.0};
    Player = RatedAfter(Player, {&playerGame, 1});
    PuzzleRatings[puzzle.Id] = RatedAfter(puzzleBefore, {&puzzleGame, 1});
    if (solved) Solved.insert(puzzle.Id);
    ++Tried;
}

// "1 r d v tried; solved ids; id r d v, ..." with the figures in full
// precision, so that a rating read back is the rating kept.
std::string PuzzleProgressText(const PuzzleProgress& progress) {
    char buffer[128];
    const auto rating = [&](const GlickoRating& r) {
        std::snprintf(buffer, sizeof buffer, "%.17g %.17g %.17g", r.Rating, r.Deviation, r.Volatility);
        return std::string(buffer);
    };
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) of a
    // literal joined to a temporary string.
    std::string text = "1 ";
    text.append(rating(progress.Player)).append(" ").append(std::to_string(progress.Tried)).append(";");
    for (const int id : progress.Solved) text.append(" ").append(std::to_string(id));
    text.append(";");
    for (const auto& [id, r] : progress.PuzzleRatings)
        text.append(" ").append(std::to_string(id)).append(" ").append(rating(r)).append(",");
    return text;
}

PuzzleProgress ReadPuzzleProgress(std::string_view text) {
    PuzzleProgress progress;
    const std::string line(text);
    const std::size_t first = line.find(';');
    const std::size_t second = first == std::string::npos ? first : line.find(';', first + 1);
    if (second == std::string::npos) return {};
    PuzzleProgress read;
    int version = 0;
    if (std::sscanf(line.substr(0, first).c_str(), "%d %lf %lf %lf %d", &version, &read.Player.Rating,
                    &read.Player.Deviation, &read.Player.Volatility, &read.Tried) != 5 ||
        version != 1)
        return {};
    const std::string solved = line.substr(first + 1, second - first - 1);
    for (std::size_t at = 0; at < solved.size();) {
        int id = 0;
        int used = 0;
        if (std::sscanf(solved.c_str() + at, "%d%n", &id, &used) != 1) break;
        read.Solved.insert(id);
        at += static_cast<std::size_t>(used);
    }
    std::string rest = line.substr(second + 1);
    for (std::size_t at = 0; at < rest.size();) {
        const std::size_t end = rest.find(',', at);
        if (end == std::string::npos) break;
        int id = 0;
        GlickoRating r;
        if (std::sscanf(rest.substr(at, end - at).c_str(), "%d %lf %lf %lf", &id, &r.Rating, &r.Deviation,
                        &r.Volatility) != 4)
            return {};
        read.PuzzleRatings[id] = r;
        at = end + 1;
    }
    const auto sane = [](const GlickoRating& r) {
        return std::isfinite(r.Rating) && std::isfinite(r.Deviation) && r.Deviation > 0 && r.Volatility > 0;
    };
    if (!sane(read.Player)) return {};
    for (const auto& [id, r] : read.PuzzleRatings)
        if (!sane(r)) return {};
    progress = read;
    return progress;
}

int ChooseNextPuzzle(std::span<const Puzzle> puzzles, const PuzzleProgress& progress, std::string_view theme,
                     int current) {
    const auto nearest = [&](bool unsolvedOnly, bool skipCurrent) {
        int best = -1;
        double bestGap = std::numeric_limits<double>::infinity();
        for (std::size_t n = 0; n < puzzles.size(); ++n) {
            const Puzzle& puzzle = puzzles[n];
            if (!theme.empty() && puzzle.Theme != theme) continue;
            if (unsolvedOnly && progress.Solved.contains(puzzle.Id)) continue;
            if (skipCurrent && static_cast<int>(n) == current) continue;
            const double gap = std::fabs(progress.RatingOf(puzzle).Rating - progress.Player.Rating);
            if (gap < bestGap) {
                bestGap = gap;
                best = static_cast<int>(n);
            }
        }
        return best;
    };
    for (const bool unsolvedOnly : {true, false})
        for (const bool skipCurrent : {true, false})
            if (const int found = nearest(unsolvedOnly, skipCurrent); found >= 0) return found;
    return -1;
}

PuzzleSolving::PuzzleSolving(const Puzzle& puzzle) : puzzle_(puzzle) {
    Position start{};
    SetPosition(start, puzzle_.StartPosition);
    solver_ = start.SideToMove;
    positions_.push_back(start);
    for (const Move& m : puzzle_.Solution) {
        Position next = positions_.back();
        MakeMove(next, m);
        positions_.push_back(next);
    }
    FindLegalMoves();
}

void PuzzleSolving::FindLegalMoves() {
    auto moves = std::make_unique<MoveStack>();
    Position position = Shown();
    GenerateLegal(position, *moves, 0);
    legal_.assign(moves->MoveList + 1, moves->MoveList + 1 + moves->MoveListEnd[0]);
}

const Move& PuzzleSolving::Expected() const { return puzzle_.Solution[static_cast<std::size_t>(played_)]; }

PuzzleSolving::Answer PuzzleSolving::Try(const Move& m) {
    if (Solved() || Shown().SideToMove != solver_) return Answer::Ignored;
    if (!SameOutcome(m, Expected())) {
        ++wrong_;
        return Answer::Wrong;
    }
    ++played_;
    FindLegalMoves();
    return Solved() ? Answer::Solved : Answer::Right;
}

bool PuzzleSolving::DefenceDue() const { return !Solved() && Shown().SideToMove != solver_; }

Move PuzzleSolving::PlayDefence() {
    const Move reply = Expected();
    ++played_;
    FindLegalMoves();
    return reply;
}

}  // namespace korvel
