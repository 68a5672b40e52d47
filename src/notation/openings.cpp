#include "notation/openings.h"

#include <unordered_map>

#include "engine/move.h"
#include "engine/position.h"
#include "notation/gamecheck.h"

namespace korvel {

extern const char* const OpeningsTableText;

namespace {

struct OpeningLine {
    std::string Russian;
    std::string English;
    int Plies = 0;
};

struct OpeningTable {
    std::vector<OpeningLine> Lines;
    // The position each line ends in, as a position string, to the lines
    // that end there.
    std::unordered_map<std::string, std::vector<int>> Ends;
    std::vector<std::string> Problems;
};

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.push_back(Trimmed(text.substr(0, at)));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

bool OnFile(std::uint8_t cell, char file) {
    if (file < 'a' || file > 'h') return false;
    for (const std::uint8_t fileCell : FileCells[file - 'a'])
        if (fileCell == cell) return true;
    return false;
}

// The legal move a token of the literature's short notation stands for: a
// move number may lead it ("1.cd4"), then the file the man leaves, a colon
// for a capture, and the square it reaches. Empty with the reason when the
// token fits no legal move, or two that end apart.
std::string MoveOfToken(std::string_view token, const std::vector<Move>& legal, Move& found) {
    // Appended piece by piece: GCC 12 warns falsely of overlapping copies
    // in a chain of string sums.
    const auto quoted = [&token](const char* what) {
        std::string message(1, '\'');
        message.append(token);
        message.append(what);
        return message;
    };
    while (!token.empty() && (IsDigit(token.front()) || token.front() == '.')) token.remove_prefix(1);
    const bool capture = token.size() == 4 && token[1] == ':';
    if (token.size() != (capture ? 4u : 3u)) return quoted("' is no move of the short notation");
    const std::string square(token.substr(token.size() - 2));
    int matches = 0;
    for (const Move& m : legal) {
        if (!OnFile(m.From, Lower(token[0])) || SquareNames[m.To] != square || (m.CaptureCount > 0) != capture)
            continue;
        if (matches > 0 && SameOutcome(found, m)) continue;
        found = m;
        ++matches;
    }
    if (matches == 0) return quoted("' is no legal move there");
    if (matches > 1) return quoted("' fits two moves there");
    return {};
}

// Reads one line of the table: its ending position, or a problem.
std::string ReadLine(std::string_view moves, std::string& end, int& plies) {
    ReplayBoard board;
    board.SetPosition(InitialPosition);
    std::vector<Move> legal;
    plies = 0;
    for (const std::string_view token : Split(moves, ' ')) {
        if (token.empty()) continue;
        // A move number standing on its own ("1. cd4").
        if (token.find_first_not_of("0123456789.") == std::string_view::npos) continue;
        board.ListLegalMoves(legal);
        Move m{};
        if (std::string problem = MoveOfToken(token, legal, m); !problem.empty()) return problem;
        board.Play(m);
        ++plies;
    }
    if (plies == 0) return "it gives no moves";
    end = PositionToString(board.Position());
    return {};
}

OpeningTable ReadTable(std::string_view text) {
    OpeningTable table;
    int number = 0;
    for (const std::string_view raw : Split(text, '\n')) {
        ++number;
        if (raw.empty() || raw.front() == '#') continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        const std::vector<std::string_view> fields = Split(raw, '|');
        if (fields.size() != 3 || fields[0].empty() || fields[1].empty()) {
            table.Problems.push_back(where + "not Russian | English | moves");
            continue;
        }
        OpeningLine line{std::string(fields[0]), std::string(fields[1]), 0};
        std::string end;
        if (std::string problem = ReadLine(fields[2], end, line.Plies); !problem.empty()) {
            table.Problems.push_back(where + problem);
            continue;
        }
        table.Ends[end].push_back(static_cast<int>(table.Lines.size()));
        table.Lines.push_back(std::move(line));
    }
    return table;
}

// Read afresh at each question rather than kept: a few dozen short lines
// replay in well under a millisecond, and no table outlives its caller, so
// that any number of games name their openings at once on their own.
OpeningTable BuiltInTable() { return ReadTable(OpeningsTableText); }

}  // namespace

std::optional<OpeningName> GameOpening(std::string_view start, const std::vector<Move>& moves) {
    if (!CheckPositionText(start).empty()) return std::nullopt;
    const OpeningTable table = BuiltInTable();
    ReplayBoard board;
    board.SetPosition(start);
    std::vector<Move> legal;
    const OpeningLine* best = nullptr;
    for (const Move& played : moves) {
        if (!board.ListLegalMoves(legal)) break;
        const Move* m = nullptr;
        for (const Move& candidate : legal)
            if (SameMove(candidate, played)) m = &candidate;
        if (m == nullptr) break;
        board.Play(*m);
        const auto found = table.Ends.find(PositionToString(board.Position()));
        if (found == table.Ends.end()) continue;
        // The longest line, the first of the table among lines as long.
        for (const int index : found->second) {
            const OpeningLine& line = table.Lines[static_cast<std::size_t>(index)];
            if (best == nullptr || line.Plies > best->Plies) best = &line;
        }
    }
    if (best == nullptr) return std::nullopt;
    return OpeningName{best->Russian, best->English, best->Plies};
}

std::vector<std::optional<OpeningName>> OpeningsEndingAt(const std::vector<std::string>& positions) {
    std::vector<std::optional<OpeningName>> names(positions.size());
    if (positions.empty()) return names;
    const OpeningTable table = BuiltInTable();
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const auto found = table.Ends.find(positions[k]);
        if (found == table.Ends.end()) continue;
        for (const int index : found->second) {
            const OpeningLine& line = table.Lines[static_cast<std::size_t>(index)];
            if (!names[k] || line.Plies > names[k]->Plies)
                names[k] = OpeningName{line.Russian, line.English, line.Plies};
        }
    }
    return names;
}

std::optional<OpeningName> GameOpening(const GameFile& game) { return GameOpening(game.StartPosition, game.Moves); }

OpeningTableCheck CheckOpeningTable(std::string_view text) {
    const OpeningTable table = ReadTable(text);
    return {static_cast<int>(table.Lines.size()), table.Problems};
}

OpeningTableCheck CheckBuiltInOpenings() {
    const OpeningTable table = BuiltInTable();
    return {static_cast<int>(table.Lines.size()), table.Problems};
}

}  // namespace korvel
