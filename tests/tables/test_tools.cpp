// korvel-tablegen and korvel-engine probe, run as separate processes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef KORVEL_ENGINE_BINARY
#error "KORVEL_ENGINE_BINARY must name the korvel-engine executable"
#endif

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs a tool (arguments without quotes in them) with no tables of the user's
// or of a data folder in reach, and collects both streams.
RunResult RunTool(const std::string& tool, const std::vector<std::string>& args) {
    const fs::path base = fs::path(::testing::TempDir()) / ("korvel_tables_cli_" + std::to_string(::getpid()));
    std::string command =
        "cd '" + ::testing::TempDir() + "' && HOME=/nonexistent XDG_DATA_HOME=/nonexistent '" + tool + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >'" + base.string() + ".out' 2>'" + base.string() + ".err'";
    const int raw = std::system(command.c_str());
    RunResult result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(base.string() + ".out"),
                     ReadFile(base.string() + ".err")};
    fs::remove(base.string() + ".out");
    fs::remove(base.string() + ".err");
    return result;
}

RunResult Probe(const std::vector<std::string>& args) {
    std::vector<std::string> all{"probe"};
    all.insert(all.end(), args.begin(), args.end());
    return RunTool(KORVEL_ENGINE_BINARY, all);
}

TEST(ProbeCommand, PrintsResultAndPlies) {
    struct Case {
        const char* position;
        const char* output;
    };
    const Case cases[] = {
        // White e3 against black d6, White to move: e3-d4 takes the opposition.
        {".........b............w.........w", "result win\nplies 3\n"},
        // The same with Black to move: d6-e5 leaves White only moves into it.
        {".........b............w.........b", "result win\nplies 3\n"},
        // Black's man a5 has one move, b4, and c3 takes it.
        {"............b........w..........b", "result loss\nplies 2\n"},
        // A man each, far apart: both become kings.
        {"....b......................w....w", "result draw\nplies 0\n"},
    };
    for (const Case& c : cases) {
        const RunResult run = Probe({"--tables", KORVEL_TABLES_DIR, c.position});
        EXPECT_EQ(run.status, 0) << c.position << ": " << run.err;
        EXPECT_EQ(run.out, c.output) << c.position;
    }
    // Without --tables, the tables beside the executable (the build's own).
    EXPECT_EQ(Probe({".........b............w.........w"}).out, "result win\nplies 3\n");
}

TEST(ProbeCommand, RefusesWithStatusTwoAndAMessage) {
    const fs::path empty = fs::path(::testing::TempDir()) / ("korvel_no_tables_" + std::to_string(::getpid()));
    fs::create_directories(empty);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--tables", KORVEL_TABLES_DIR, "bbbb"}, "not valid"},
        {{"--tables", KORVEL_TABLES_DIR, "bbbbbbbbbbbb........wwwwwwwwwwwww"}, "outside the tables (24 pieces"},
        {{"--tables", empty.string(), ".........b............w.........w"}, "no tables found"},
        {{"--tables", (empty / "missing").string(), ".........b............w.........w"}, "no such folder"},
        {{}, "needs a POSITION"},
    };
    for (const Case& c : cases) {
        const RunResult run = Probe(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_TRUE(run.out.empty()) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    fs::remove_all(empty);
}

// A search command among tables with a named pipe in place of one file and
// a damaged block in another: the pipe blocked the command for ever, and
// the damage met by the search went unsaid.
TEST(SearchCommands, NameTheTablesTheyCannotUseAndStillMove) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("korvel_tables_faults_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(KORVEL_TABLES_DIR, folder);
    const fs::path pipe = folder / "tb_0301.ktb", damaged = folder / "tb_0102.ktb";
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    {
        std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(-5, std::ios::end);
        file.put('\x55');
    }
    // Two kings against one, White to move: every reply lies in the damaged
    // table. The timeout stands for a command stuck on the pipe.
    const RunResult run = RunTool("timeout", {"60", KORVEL_ENGINE_BINARY, "go", "--tables", folder.string(), "--depth",
                                              "6", "W....W..............B...........w"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("bestmove "), std::string::npos) << run.out;
    const auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = run.err.find(text); at != std::string::npos; at = run.err.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(pipe.string() + ": it is a named pipe"), 1u) << run.err;
    EXPECT_EQ(count(damaged.string() + ": block 0 is damaged"), 1u) << run.err;
    EXPECT_NE(run.err.find("the search goes on without this table"), std::string::npos) << run.err;
    fs::remove_all(folder);
}

// A stopped run goes on where it stopped: the tables on disk are kept, a
// missing or damaged one is made again, and the results are the same.
TEST(TableGenerator, ResumesKeepingFinishedTablesAndRemakingDamagedOnes) {
    const fs::path out = fs::path(::testing::TempDir()) / ("korvel_tablegen_" + std::to_string(::getpid()));
    fs::remove_all(out);
    ASSERT_EQ(RunTool(KORVEL_TABLEGEN_BINARY, {"--pieces", "3", "--out", out.string()}).status, 0);
    const fs::path kept = out / "tb_0101.ktb", removed = out / "tb_1001.ktb", damaged = out / "tb_0201.ktb";
    const std::string removedBytes = ReadFile(removed), damagedBytes = ReadFile(damaged);
    const auto keptTime = fs::last_write_time(kept);
    fs::remove(removed);
    {
        std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(-3, std::ios::end);
        file.put('\x5a');
    }
    const RunResult again = RunTool(KORVEL_TABLEGEN_BINARY, {"--pieces", "3", "--out", out.string()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("damaged"), std::string::npos) << again.err;
    EXPECT_EQ(fs::last_write_time(kept), keptTime);
    EXPECT_EQ(ReadFile(removed), removedBytes);
    EXPECT_EQ(ReadFile(damaged), damagedBytes);
    fs::remove_all(out);
}

TEST(TableGenerator, RefusesBadOptions) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--pieces", "7"}, {"--pieces"}, {"--threads", "x"}, {"--colour"}}) {
        const RunResult run = RunTool(KORVEL_TABLEGEN_BINARY, args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_NE(run.err.find("korvel-tablegen: "), std::string::npos) << run.err;
    }
}

}  // namespace
