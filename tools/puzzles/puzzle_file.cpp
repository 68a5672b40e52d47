#include "puzzles/puzzle_file.h"

#include <charconv>

#include <cstdio>

#include "notation/gamecheck.h"
#include "notation/pdn.h"
#include "notation/result.h"

namespace korvel::puzzles {

namespace {

std::string MenText(std::int32_t gain) {
    if (gain >= WinScore / 2) return "the game";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(gain) / ManScore);
    return text;
}

bool ReadNumber(std::string_view text, int low, int high, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

}  // namespace

std::string_view TagValue(const GameFile& game, std::string_view name) {
    for (const PdnTag& tag : game.Tags)
        if (EqualsIgnoringCase(tag.Name, name)) return tag.Value;
    return {};
}

std::string PuzzlePdn(const Puzzle& puzzle, int number, int proofDepth, int tablePieces) {
    GameFile game;
    game.StartPosition = puzzle.Start;
    game.Moves = puzzle.Line;
    PdnHeader header;
    header.Event = "Korvel puzzle";
    header.Round = std::to_string(number);
    const std::vector<PdnTag> tags = {
        {"Theme", std::string(ThemeName(puzzle.PuzzleTheme))},
        {"Difficulty", std::to_string(puzzle.Band)},
        {"FoundDepth", std::to_string(puzzle.Found)},
        {"ProofDepth", std::to_string(proofDepth)},
        {"Tables", std::to_string(tablePieces)},
        {"Gain", MenText(puzzle.Gain)},
        {"Source", puzzle.Source},
    };
    return PdnText(game, header, tags);
}

std::vector<StoredPuzzle> ReadPuzzleText(std::string_view text) {
    std::vector<StoredPuzzle> puzzles;
    std::size_t at = 0;
    int line = 1;
    while (at < text.size()) {
        PdnPart part = ReadPdnPart(text, at, line, true);
        if (!part.Found || part.End <= at) break;
        if (!part.Empty) {
            // The game's first line: past the blank lines before its tags.
            int first = line;
            for (std::size_t i = at; i < part.End && (text[i] == '\r' || text[i] == '\n' || text[i] == ' '); ++i)
                if (text[i] == '\n') ++first;
            StoredPuzzle puzzle;
            puzzle.Index = static_cast<int>(puzzles.size()) + 1;
            puzzle.Line = first;
            puzzle.Name = "puzzle " + std::to_string(puzzle.Index) + " (line " + std::to_string(first) + ")";
            std::string_view game = text.substr(at, part.End - at);
            const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
            while (!game.empty() && blank(game.front())) game.remove_prefix(1);
            while (!game.empty() && blank(game.back())) game.remove_suffix(1);
            puzzle.Text = std::string(game);
            puzzle.Read = std::move(part.Read);
            puzzles.push_back(std::move(puzzle));
        }
        at = part.End;
        line = part.EndLine;
    }
    return puzzles;
}

std::string RenumberedText(const StoredPuzzle& puzzle, int number) {
    std::string text = puzzle.Text;
    const std::string opening = "[Round \"";
    const std::size_t at = text.find(opening);
    if (at == std::string::npos) return text;
    const std::size_t value = at + opening.size();
    const std::size_t end = text.find("\"]", value);
    if (end == std::string::npos) return text;
    return text.replace(value, end - value, std::to_string(number));
}

std::string CheckPuzzle(Prover& prover, const StoredPuzzle& puzzle, int tablePieces) {
    if (!puzzle.Read.Ok)
        return "does not read: " +
               (puzzle.Read.Line > 0 ? "line " + std::to_string(puzzle.Read.Line) + ": " : std::string()) +
               puzzle.Read.Problem;
    const GameFile& game = puzzle.Read.Game;
    if (game.Moves.empty()) return "has no solution: no moves after its position";
    const std::string_view themeTag = TagValue(game, "Theme");
    const std::optional<Theme> theme = ThemeNamed(themeTag);
    if (!theme) return "has no Theme tag of ending, lock, shot, breakthrough or other";
    int depth = DefaultProofDepth;
    const std::string_view depthTag = TagValue(game, "ProofDepth");
    if (!depthTag.empty() && !ReadNumber(depthTag, 2, 30, depth))
        return "its ProofDepth tag '" + std::string(depthTag) + "' is no depth from 2 to 30";
    int needed = 0;
    const std::string_view tablesTag = TagValue(game, "Tables");
    if (!tablesTag.empty() && !ReadNumber(tablesTag, 0, 32, needed))
        return "its Tables tag '" + std::string(tablesTag) + "' is no piece count";
    if (needed > tablePieces)
        return "was proved with the endgame tables of " + std::to_string(needed) + " pieces and only " +
               std::to_string(tablePieces) + " are here: give them with --tables DIR";
    prover.SetProofDepth(depth);
    Position start;
    SetPosition(start, game.StartPosition);
    const Proof proof = prover.Prove(start, &game.Moves);
    if (!proof.Ok) return proof.Problem;
    const Theme shown = ThemeOf(start, game.Moves, proof.Ending);
    if (shown != *theme)
        return "is tagged " + std::string(themeTag) + " but its line is a " + std::string(ThemeName(shown));
    return {};
}

}  // namespace korvel::puzzles
