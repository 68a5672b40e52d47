// korvel-engine analyse, run as a child process on a small PDN file: every
// game in is a game out, the analysed ones annotated, a bad one named and
// kept as it was; bad usage and unreadable input refused with status 2.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/keys.h"
#include "notation/pdngames.h"
#include "review/review.h"

#ifndef KORVEL_ENGINE_BINARY
#error "KORVEL_ENGINE_BINARY must name the korvel-engine executable"
#endif

using namespace korvel;

namespace {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Scratch(const std::string& name) {
    return ::testing::TempDir() + "korvel_analyse_" + std::to_string(::getpid()) + "_" + name;
}

ToolRun Analyse(const std::vector<std::string>& args) {
    const std::string outPath = Scratch("stdout"), errPath = Scratch("stderr");
    std::string command = "'" KORVEL_ENGINE_BINARY "' analyse";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >'" + outPath + "' 2>'" + errPath + "'";
    const int raw = std::system(command.c_str());
    ToolRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(outPath), ReadAll(errPath)};
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return run;
}

std::string OnOneLine(std::string text) {
    std::erase(text, '\r');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

constexpr const char* ThreeGames =
    "[Event \"Blunder\"]\n[White \"A\"]\n[Black \"B\"]\n[WhiteElo \"1500\"]\n\n"
    "1. e3-f4 b6-a5 2. c3-d4 a7-b6 3. d4-c5 b6xd4 4. d2-e3 *\n\n"
    "[Event \"Broken\"]\n\n1. c3-d4 f6-g5 2. d4-d5 *\n\n"
    "[Event \"Short\"]\n1. c3-d4 {kept} f6-g5 2. b2-c3 1-0\n";

TEST(AnalyseCommand, AnnotatesEveryGameAndKeepsABadOneAsItWas) {
    const std::string in = Scratch("in.pdn"), out = Scratch("out.pdn");
    std::ofstream(in, std::ios::binary) << ThreeGames;
    const ToolRun run = Analyse({in, out, "--depth", "6", "--threads", "1", "--no-tables"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("game 2: line 10: cannot read \"d4-d5\" as a move; written unchanged"), std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("games: 3 read, 2 analysed, 1 not readable (written unchanged), 3 written"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("White: 0 inaccuracies, 0 mistakes, 1 blunders"), std::string::npos) << run.out;

    const std::string written = ReadAll(out);
    const std::string flat = OnOneLine(written);
    EXPECT_NE(flat.find("4. d2-e3?? {[%eval "), std::string::npos) << written;
    EXPECT_NE(flat.find("(4. f4-e5"), std::string::npos) << written;
    EXPECT_NE(flat.find("[WhiteElo \"1500\"]"), std::string::npos) << written;
    EXPECT_NE(written.find("[Event \"Broken\"]\n\n1. c3-d4 f6-g5 2. d4-d5 *"), std::string::npos) << written;
    EXPECT_NE(flat.find("1. c3-d4 {[%eval "), std::string::npos) << written;
    EXPECT_NE(flat.find(" kept} 1... f6-g5"), std::string::npos) << written;

    // What the window would open: the games in order, the blunder's mark there.
    DrawPieceKeys(20261215);
    const std::vector<GameFileRead> games = ReadPdnGames(written);
    ASSERT_EQ(games.size(), 3u);
    ASSERT_TRUE(games[0].Ok) << games[0].Problem;
    EXPECT_FALSE(games[1].Ok);
    ASSERT_TRUE(games[2].Ok) << games[2].Problem;
    const GameReview review = ReviewOfPdnGame(games[0].Game);
    EXPECT_EQ(review.Plies[6].Mark, MoveMark::Blunder);
    EXPECT_EQ(review.White.Blunders, 1);
    std::remove(in.c_str());
    std::remove(out.c_str());
}

TEST(AnalyseCommand, RefusesBadUsageAndUnreadableInputWithStatusTwo) {
    const std::string in = Scratch("refused.pdn"), out = Scratch("refused_out.pdn");
    std::ofstream(in, std::ios::binary) << "1. c3-d4 *\n";
    const std::string empty = Scratch("empty.pdn");
    std::ofstream(empty, std::ios::binary) << "\n{nothing}\n";
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{in}, "analyse needs IN and OUT"},
        {{in, out, "--depth", "0"}, "--depth must be a whole number from 1 to 99"},
        {{in, out, "--depth", "5", "--time", "100"}, "give one of --time and --depth, once"},
        {{in, out, "--threads", "x"}, "--threads must be a whole number"},
        {{in, out, "--fast"}, "unknown option '--fast'"},
        {{in, in}, "this is the input file itself"},
        {{Scratch("missing.pdn"), out}, "missing.pdn: "},
        {{empty, out}, "the file holds no PDN game"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Analyse(c.args);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_FALSE(std::ifstream(out).good()) << c.error << ": no output after a refusal";
    }
    EXPECT_EQ(ReadAll(in), "1. c3-d4 *\n");
    std::remove(in.c_str());
    std::remove(empty.c_str());
}

// OUT is a file the user may have: one that is there is replaced only with
// --force, and even then not when replacing would do more than replace one
// plain file; a .kvg name never gets PDN text the window would refuse.
TEST(AnalyseCommand, WritesOverNoFileItShouldNot) {
    const std::string in = Scratch("force_in.pdn");
    std::ofstream(in, std::ios::binary) << "1. c3-d4 f6-g5 2. b2-c3 1-0\n";
    const std::string old = Scratch("force_old.pdn"), readOnly = Scratch("force_readonly.pdn"),
                      target = Scratch("force_target.pdn"), link = Scratch("force_link.pdn"),
                      hardLinked = Scratch("force_hard.pdn"), otherName = Scratch("force_other.pdn"),
                      folder = Scratch("force_folder.pdn"), kvg = Scratch("force_out.kvg");
    for (const std::string& path : {old, readOnly, target}) std::ofstream(path, std::ios::binary) << "kept\n";
    ::chmod(readOnly.c_str(), 0444);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    std::ofstream(hardLinked, std::ios::binary) << "kept\n";
    ASSERT_EQ(::link(hardLinked.c_str(), otherName.c_str()), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    struct Case {
        std::vector<std::string> args;
        std::string kept;  // the file that must still read "kept"
        std::string error;
    };
    const Case cases[] = {
        {{in, old}, old, "the file exists already; give --force to replace it"},
        {{in, readOnly, "--force"}, readOnly, "the file is read-only"},
        {{in, link, "--force"}, target, "it is a symbolic link"},
        {{in, hardLinked, "--force"}, otherName, "hard links"},
        {{in, folder, "--force"}, "", "it is a folder, not a file"},
        {{in, kvg}, "", "a .kvg file holds one game without its analysis"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        for (const char* arg : {"--depth", "2", "--threads", "1", "--no-tables"}) args.push_back(arg);
        const ToolRun run = Analyse(args);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        if (!c.kept.empty()) {
            EXPECT_EQ(ReadAll(c.kept), "kept\n") << c.error;
        }
    }
    struct stat status;
    EXPECT_EQ(::lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link stays a link";
    EXPECT_FALSE(std::ifstream(kvg).good());

    // A plain file of the user's own goes when asked for.
    const ToolRun forced = Analyse({in, old, "--force", "--depth", "2", "--threads", "1", "--no-tables"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(ReadAll(old).find("[%eval "), std::string::npos) << ReadAll(old);

    ::chmod(readOnly.c_str(), 0644);
    for (const std::string& path : {in, old, readOnly, target, link, hardLinked, otherName, folder})
        std::remove(path.c_str());
}

}  // namespace
