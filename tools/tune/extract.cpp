#include "tune/extract.h"

#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/generator.h"
#include "engine/move.h"
#include "engine/position.h"
#include "match/match.h"
#include "search/search_core.h"

namespace korvel::tune {

std::string PositionLine(const LabelledPosition& position) {
    const char* result = position.End == GameEnd::WhiteWins   ? "1-0"
                         : position.End == GameEnd::BlackWins ? "0-1"
                                                              : "1/2";
    return position.Position + " " + result;
}

bool ReadPositionLine(const std::string& line, LabelledPosition& position) {
    std::istringstream in(line);
    std::string result, extra;
    if (!(in >> position.Position >> result) || (in >> extra)) return false;
    if (CheckPositionText(position.Position) != "") return false;
    if (result == "1-0")
        position.End = GameEnd::WhiteWins;
    else if (result == "0-1")
        position.End = GameEnd::BlackWins;
    else if (result == "1/2")
        position.End = GameEnd::Draw;
    else
        return false;
    return true;
}

bool IsQuiet(const Position& position, MoveStack& moves) {
    Position probe = position;
    GenerateCaptures(probe, moves, 0);
    if (moves.MoveListEnd[0] != 0) return false;
    probe.SideToMove ^= 1;
    GenerateCaptures(probe, moves, 0);
    return moves.MoveListEnd[0] == 0;
}

std::vector<LabelledPosition> QuietPositions(const SelfPlayGame& game, int skipPlies) {
    std::vector<LabelledPosition> found;
    const auto moves = std::make_unique<MoveStack>();
    Position position;
    SetPosition(position, game.Start);
    const int first = game.RandomPlies + skipPlies;
    for (std::size_t ply = 0; ply < game.MoveIndices.size(); ++ply) {
        // Before the legal moves are listed: the test uses the same list.
        if (static_cast<int>(ply) >= first && IsQuiet(position, *moves))
            found.push_back({PositionToString(position), game.End});
        GenerateLegal(position, *moves, 0);
        const int index = game.MoveIndices[ply];
        if (index < 1 || index > moves->MoveListEnd[0])
            throw std::invalid_argument("game " + std::to_string(game.Number) + ": move " + std::to_string(ply + 1) +
                                        " is not one of the position's");
        MakeMove(position, moves->MoveList[index]);
    }
    return found;
}

std::string ScoredPositionLine(const ScoredPosition& position) {
    return PositionLine({position.Position, position.End}) + " " + std::to_string(position.Score);
}

std::vector<ScoredPosition> ScoredPositions(const SelfPlayGame& game, int skipPlies) {
    std::vector<ScoredPosition> found;
    if (game.Scores.size() != game.MoveIndices.size()) return found;
    const auto moves = std::make_unique<MoveStack>();
    Position position;
    SetPosition(position, game.Start);
    const int first = game.RandomPlies + skipPlies;
    for (std::size_t ply = 0; ply < game.MoveIndices.size(); ++ply) {
        const std::int32_t score = game.Scores[ply];
        if (static_cast<int>(ply) >= first && score != match::NoMoveScore && score > -MateBand && score < MateBand) {
            Position probe = position;
            GenerateCaptures(probe, *moves, 0);
            if (moves->MoveListEnd[0] == 0) found.push_back({PositionToString(position), game.End, score});
        }
        GenerateLegal(position, *moves, 0);
        const int index = game.MoveIndices[ply];
        if (index < 1 || index > moves->MoveListEnd[0])
            throw std::invalid_argument("game " + std::to_string(game.Number) + ": move " + std::to_string(ply + 1) +
                                        " is not one of the position's");
        MakeMove(position, moves->MoveList[index]);
    }
    return found;
}

}  // namespace korvel::tune
