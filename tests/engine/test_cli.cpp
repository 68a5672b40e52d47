// The korvel-engine command-line tool, run as a separate process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef KORVEL_ENGINE_BINARY
#error "KORVEL_ENGINE_BINARY must name the korvel-engine executable"
#endif

namespace {

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Runs the tool with the given arguments (no shell quoting needed: tests pass
// only letters, digits, dots and dashes) and collects both streams.
RunResult RunEngine(const std::vector<std::string>& args) {
    const std::string base = ::testing::TempDir() + "korvel_cli_" + std::to_string(::getpid());
    const std::string outPath = base + ".out";
    const std::string errPath = base + ".err";
    std::string command = "'" KORVEL_ENGINE_BINARY "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >'" + outPath + "' 2>'" + errPath + "'";
    const int raw = std::system(command.c_str());
    RunResult result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(outPath), ReadFile(errPath)};
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return result;
}

}  // namespace

TEST(EngineTool, PerftPrintsRootMovesTimeAndTotal) {
    const RunResult run = RunEngine({"perft", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 9u) << run.out;
    const std::vector<std::string> roots(lines.begin(), lines.begin() + 7);
    EXPECT_EQ(roots, (std::vector<std::string>{"a3b4: 47", "c3b4: 47", "c3d4: 40", "e3d4: 40", "e3f4: 40",
                                               "g3f4: 40", "g3h4: 48"}));
    EXPECT_EQ(lines[7].rfind("Time: ", 0), 0u) << lines[7];
    EXPECT_NE(lines[7].find("speed: "), std::string::npos) << lines[7];
    EXPECT_EQ(lines[8], "Nodes searched: 302");
}

TEST(EngineTool, PerftOfAGivenPosition) {
    // White king a1 against a black man c3: five captures, each a leaf.
    const RunResult run = RunEngine({"perft", "1", ".....................b......W...w"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 7u) << run.out;
    EXPECT_EQ(lines[0], "a1:c3:d4: 1");
    EXPECT_EQ(lines[6], "Nodes searched: 5");
}

TEST(EngineTool, MovesListsInitialMovesInGenerationOrder) {
    const RunResult run = RunEngine({"moves"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "a3b4\nc3b4\nc3d4\ne3d4\ne3f4\ng3f4\ng3h4\n");
}

TEST(EngineTool, MovesListsOnlyCapturesWhenThereAreAny) {
    // White king a1, White man b2, Black man c3.
    const RunResult run = RunEngine({"moves", ".....................b..w...W...w"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "b2:c3:d4\n");
}

TEST(EngineTool, EvalScoresTheSideToMove) {
    EXPECT_EQ(RunEngine({"eval"}).out, "3\n");
    // White men a3, c3, e3 against Black men g7, f6, h6, Black to move.
    const RunResult run = RunEngine({"eval", ".......b..bb........www.........b"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "-6\n");
}

TEST(EngineTool, HelpGoesToStandardOutput) {
    const RunResult run = RunEngine({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("perft DEPTH"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

// Bad input never runs anything: status 2, nothing on standard output, one
// line on standard error saying what was wrong.
TEST(EngineTool, BadInputExitsWithStatusTwoAndOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{}, "no command"},
        {{"frobnicate"}, "unknown command"},
        {{"perft"}, "DEPTH"},
        {{"perft", "x"}, "DEPTH"},
        {{"perft", "21"}, "DEPTH"},
        {{"perft", "-1"}, "DEPTH"},
        {{"perft", "99999999999999999999"}, "DEPTH"},
        {{"eval", "bbbbbbbbbbbb........wwwwwwwwwwww"}, "33 characters"},
        {{"eval", "bbbbbbbbbbbb........wwwwwwwwwwwww."}, "33 characters"},
        {{"moves", "bbbbbbbbbbbbx.......wwwwwwwwwwwww"}, "character 13 of the position is \"x\""},
        {{"moves", "bbbbbbbbbbbb........wwwwwwwwwwwwq"}, "side to move"},
        {{"perft", "2", "bbbbbbbbbbbb.......wwwwwwwwwwwwww"}, "White has 13"},
        {{"perft", "2", "bbbbbbbbbbbbb.......wwwwwwwwwwwww"}, "Black has 13"},
        // A man on its own last row would have been promoted.
        {{"go", "--depth", "2", "wbbbbbbbbbbb........wwwwwwwwwww.w"}, "white man stands on b8"},
        {{"perft", "1", "bbbbbbbbbbb.........wwwwwwwwwwwbb"}, "black man stands on g1"},
        {{"eval", "bbbbbbbbbbbb........wwwwwwwwwwwww", "extra"}, "too many"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) shown += " " + arg;
        const RunResult run = RunEngine(c.args);
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        const std::vector<std::string> lines = Lines(run.err);
        ASSERT_EQ(lines.size(), 1u) << shown << ": " << run.err;
        EXPECT_EQ(lines[0].rfind("korvel-engine: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << shown << ": " << lines[0];
    }
}
