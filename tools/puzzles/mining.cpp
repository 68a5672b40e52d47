#include "puzzles/mining.h"

#include <algorithm>
#include <random>
#include <unordered_set>

#include "engine/move.h"

namespace korvel::puzzles {

std::vector<Candidate> CandidatesOf(const std::vector<GameFile>& games, const std::vector<std::string>& sources,
                                    const tables::TableSet* tableSet) {
    std::vector<Candidate> found;
    std::unordered_set<std::string> seen;
    for (std::size_t g = 0; g < games.size(); ++g) {
        const GameFile& game = games[g];
        std::vector<Position> positions(1);
        SetPosition(positions[0], game.StartPosition);
        for (const Move& m : game.Moves) {
            positions.push_back(positions.back());
            MakeMove(positions.back(), m);
        }
        std::vector<char> capture(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) capture[i] = HasCapture(positions[i]);
        for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
            const Position& at = positions[i];
            const int side = at.SideToMove;
            const std::int32_t material = MaterialFor(at, side);
            bool worth = WithinTables(at, tableSet);
            for (std::size_t j = i + 1; !worth && j < positions.size() && j <= i + CandidateLookahead; ++j)
                worth = !capture[j] && MaterialFor(positions[j], side) - material >= ManScore;
            // Kings alone outside the tables: the evaluation calls most of
            // them even and the search is slow in them; nothing to prove.
            const BoardMasks masks = ReadMasks(at);
            const bool kingsOnly = ((masks.white | masks.black) & ~masks.kings) == 0;
            if (!worth || (kingsOnly && !WithinTables(at, tableSet)) || LegalMoves(at).size() < 2) continue;
            std::string text = PositionToString(at);
            if (!seen.insert(text).second) continue;
            found.push_back({std::move(text), sources[g] + " ply " + std::to_string(i + 1)});
        }
    }
    // Spread over the games, so that a run cut short has mined all of them
    // a little rather than the first ones fully; fixed, so that a run
    // resumed meets them in the same order.
    std::mt19937 shuffle(20270104);
    std::shuffle(found.begin(), found.end(), shuffle);
    return found;
}

namespace {
constexpr int QuickPassDepth = 6;
}  // namespace

MineResult MineCandidate(Prover& prover, const Candidate& candidate) {
    MineResult result;
    Position start;
    SetPosition(start, candidate.Position);
    const std::int32_t wins = MaterialFor(start, start.SideToMove) + WinMargin;
    const bool ending = WithinTables(start, prover.Tables());
    std::vector<Prover::Iteration> iterations;
    // The cheap refusal first: an ending's proof is the tables' probes; any
    // other position is first searched once, deepening, and most fail that.
    if (!ending) {
        // A solution the quick search finds and keeps to this depth it
        // keeps deeper too, nearly always: passed over before the deep search.
        const std::vector<Prover::Iteration> shallow = prover.Deepen(start, QuickPassDepth);
        if (shallow.back().reported && FoundDepth(shallow, shallow.back().move, wins, false) <= QuickDepth) {
            result.Reason = "a quick search finds it";
            return result;
        }
        iterations = prover.Deepen(start, DeepDepth);
        const Prover::Iteration& deepest = iterations.back();
        if (!deepest.reported || deepest.score < wins) {
            result.Reason = "the deep search wins no material";
            return result;
        }
        if (FoundDepth(iterations, deepest.move, wins, false) <= QuickDepth) {
            result.Reason = "a quick search finds it";
            return result;
        }
    }
    const Proof proof = prover.Prove(start);
    if (!proof.Ok) {
        result.Reason = proof.Problem;
        return result;
    }
    if (ending) iterations = prover.Deepen(start, DeepDepth);
    const int found = FoundDepth(iterations, proof.Line.front(), wins, ending);
    if (found <= QuickDepth) {
        result.Reason = "a quick search finds it";
        return result;
    }
    result.Kept = true;
    Puzzle& p = result.Made;
    p.Start = candidate.Position;
    p.Line = proof.Line;
    p.Ending = ending;
    p.PuzzleTheme = ThemeOf(start, proof.Line, ending);
    p.Found = found;
    p.Band = BandOfDepth(found);
    p.Gain = proof.FinalGain;
    p.Source = candidate.Source;
    return result;
}

}  // namespace korvel::puzzles
