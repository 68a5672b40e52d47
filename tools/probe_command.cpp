#include "probe_command.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "position_argument.h"
#include "tables/folders.h"
#include "tables/material.h"
#include "tables/probe.h"

namespace korvel {

namespace {

constexpr int ExitUsage = 2;

int Fail(const std::string& message) {
    std::fprintf(stderr, "korvel-engine: %s\n", message.c_str());
    return ExitUsage;
}

}  // namespace

int RunProbe(const std::vector<std::string_view>& args) {
    std::vector<std::filesystem::path> folders;
    std::string_view position;
    bool havePosition = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--tables") {
            if (i + 1 >= args.size()) return Fail("--tables needs a folder");
            folders.emplace_back(std::string(args[++i]));
            if (!std::filesystem::is_directory(folders.back()))
                return Fail("--tables " + folders.back().string() + ": no such folder");
        } else if (!havePosition) {
            position = args[i];
            havePosition = true;
        } else {
            return Fail("too many arguments");
        }
    }
    if (!havePosition) return Fail("probe needs a POSITION");
    std::string problem;
    const std::string text = PositionOfArgument(position, problem);
    if (!problem.empty()) return Fail(problem);
    const std::optional<tables::Absolute> board = tables::AbsoluteFromText(text, &problem);
    if (!board) return Fail("the position is not valid: " + problem);
    if (folders.empty()) folders = tables::TableFolders(tables::ExecutableFolder());

    const tables::TableSet set(folders);
    const std::optional<tables::Outcome> outcome = set.Probe(*board, &problem);
    if (!outcome) {
        if (!problem.empty()) return Fail(problem);
        const tables::Material material = tables::MaterialOf(tables::ToRelative(*board));
        std::string message = "the position is outside the tables (" + std::to_string(material.Pieces()) + " pieces";
        message += set.Pieces() > 0 ? "; the tables found hold up to " + std::to_string(set.Pieces()) + ")"
                                    : "; no tables found)";
        for (const std::string& damaged : set.Problems()) message += "\n  " + damaged;
        return Fail(message);
    }
    const char* result = outcome->verdict == tables::Verdict::Win    ? "win"
                         : outcome->verdict == tables::Verdict::Loss ? "loss"
                                                                     : "draw";
    std::printf("result %s\nplies %d\n", result, outcome->plies);
    return 0;
}

}  // namespace korvel
