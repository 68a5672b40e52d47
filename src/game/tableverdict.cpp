#include "game/tableverdict.h"

#include <algorithm>

#include "engine/position.h"
#include "game/draws.h"
#include "game/flow.h"
#include "search/game_path.h"
#include "tables/folders.h"
#include "tables/probe.h"

namespace korvel {

std::optional<TableVerdict> VerdictOfReport(const SearchReport& report) {
    if (report.Score >= MateBand) return TableVerdict{tables::Verdict::Win, WinScore - report.Score};
    if (report.Score <= -MateBand) return TableVerdict{tables::Verdict::Loss, WinScore + report.Score};
    if (report.InTables && report.Score == 0) return TableVerdict{tables::Verdict::Draw, 0};
    return std::nullopt;
}

std::optional<TableVerdict> VerdictOfPosition(const tables::TableSet* tables, const std::string& position,
                                              bool drawRules) {
    if (tables == nullptr || !CheckPosition(position).Ok()) return std::nullopt;
    Position board;
    SetPosition(board, position);
    if (board.WhiteCount == 0 || board.BlackCount == 0 || board.WhiteCount + board.BlackCount > tables->Pieces())
        return std::nullopt;
    const std::optional<tables::Outcome> outcome = tables->Probe(tables::AbsoluteOf(board));
    if (!outcome) return std::nullopt;
    TableVerdict verdict{outcome->verdict, outcome->plies};
    if (drawRules && verdict.Verdict != tables::Verdict::Draw) {
        // The counters a game started from this position begins with.
        GamePath path;
        DrawWatch(position).FillGamePath(path, true);
        if (RulesDrawBeforeTableWin(path.Counters, board, verdict.Plies, verdict.Verdict == tables::Verdict::Win))
            verdict = {tables::Verdict::Draw, 0};
    }
    return verdict;
}

std::vector<std::filesystem::path> ProgramTableFolders(const std::string& dataFolder) {
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    if (!dataFolder.empty() && std::filesystem::is_directory(std::filesystem::path(dataFolder) / "tables", error))
        folders.push_back(std::filesystem::path(dataFolder) / "tables");
    const std::filesystem::path executable = tables::ExecutableFolder();
    std::vector<std::filesystem::path> usual = tables::TableFolders(executable);
    // The program built and run in the build tree lives two folders below
    // the build's own tables (src/ui/korvel beside tables/).
    const std::filesystem::path built = (executable / ".." / ".." / "tables").lexically_normal();
    if (!executable.empty() && std::filesystem::is_directory(built, error)) usual.push_back(built);
    for (const std::filesystem::path& folder : usual)
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    return folders;
}

}  // namespace korvel
