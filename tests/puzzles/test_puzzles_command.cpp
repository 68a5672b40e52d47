// korvel-engine puzzles, run as a child process: check proves a good file
// and names each puzzle it refuses (a second solution, a wrong theme) with
// exit status 1; mine makes from a game a file that check proves again;
// bad usage is refused with status 2. Without tables, so that every build
// sees the same proofs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "notation/fen.h"

#ifndef KORVEL_ENGINE_BINARY
#error "KORVEL_ENGINE_BINARY must name the korvel-engine executable"
#endif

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
    return ::testing::TempDir() + "korvel_puzzles_" + std::to_string(::getpid()) + "_" + name;
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

ToolRun Puzzles(const std::vector<std::string>& args) {
    const std::string outPath = Scratch("stdout"), errPath = Scratch("stderr");
    std::string command = "'" KORVEL_ENGINE_BINARY "' puzzles";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >'" + outPath + "' 2>'" + errPath + "'";
    const int raw = std::system(command.c_str());
    ToolRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(outPath), ReadAll(errPath)};
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return run;
}

std::string PuzzleText(const std::string& fen, const std::string& theme, const std::string& moves,
                       const std::string& tables = "0") {
    return "[Event \"Korvel puzzle\"]\n[FEN \"" + fen + "\"]\n[Theme \"" + theme +
           "\"]\n[Difficulty \"3\"]\n[ProofDepth \"10\"]\n[Tables \"" + tables + "\"]\n\n" + moves + " *\n\n";
}

constexpr const char* ShotFen = "B:Wh6,c3,e3,d2,f2,a1:Bb8,e7,f6,c5,h4";
constexpr const char* ShotLine = "1... f6-e5 2. h6-g7 e5-f4 3. e3xg5 h4xh8";

TEST(PuzzlesCommand, CheckProvesAGoodFileAndNamesEachPuzzleItRefuses) {
    const std::string good = Scratch("good.pdn"), bad = Scratch("bad.pdn");
    Write(good, PuzzleText(ShotFen, "shot", ShotLine));
    // Puzzle 2: Black's d2-e1 keeps the man as well as b4-a3 does. Puzzle 3:
    // the shot called a lock. Puzzle 4: proved with tables that are not here.
    const std::string twoWays = korvel::FenOfPosition("...........b..W.b..w.....b......b");
    Write(bad, PuzzleText(ShotFen, "shot", ShotLine) + PuzzleText(twoWays, "other", "1... b4-a3") +
                   PuzzleText(ShotFen, "lock", ShotLine) + PuzzleText(ShotFen, "shot", ShotLine, "6"));
    const ToolRun proved = Puzzles({"check", good, "--no-tables", "--threads", "2"});
    EXPECT_EQ(proved.status, 0) << proved.err;
    EXPECT_NE(proved.out.find("1 read, 1 proved, 0 refused"), std::string::npos) << proved.out;

    const ToolRun refused = Puzzles({"check", bad, "--no-tables", "--threads", "2"});
    EXPECT_EQ(refused.status, 1) << refused.err;
    EXPECT_NE(refused.err.find(bad + ": puzzle 2 (line 10): ply 1: second solution"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(bad + ": puzzle 3 (line 19): is tagged lock but its line is a shot"), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find(bad + ": puzzle 4 (line 28): was proved with the endgame tables of 6 pieces and "
                                     "only 0 are here"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.err.find("puzzle 1 "), std::string::npos) << refused.err;
    EXPECT_NE(refused.out.find("4 read, 1 proved, 3 refused"), std::string::npos) << refused.out;

    // --keep: the puzzles that hold, numbered again, in a file of their own
    // that proves as it is.
    const std::string kept = Scratch("kept.pdn");
    std::remove(kept.c_str());
    const ToolRun keeping = Puzzles({"check", bad, "--no-tables", "--keep", kept});
    EXPECT_EQ(keeping.status, 1) << keeping.err;
    const std::string keptText = ReadAll(kept);
    EXPECT_EQ(keptText.find("[FEN \"" + twoWays + "\"]"), std::string::npos) << keptText;
    const ToolRun keptChecked = Puzzles({"check", kept, "--no-tables"});
    EXPECT_EQ(keptChecked.status, 0) << keptChecked.err;
    EXPECT_NE(keptChecked.out.find("1 read, 1 proved, 0 refused"), std::string::npos) << keptChecked.out;
    std::remove(kept.c_str());
    std::remove(good.c_str());
    std::remove(bad.c_str());
}

// The full-width proof sees one way for White's king, e1-g3; the selective
// search a few plies deeper sees e1-h4 win as much. Check repeats the proof
// alone unless asked for the second opinion too.
TEST(PuzzlesCommand, CheckAsksForTheSecondOpinionWhenTold) {
    const std::string file = Scratch("deeper.pdn");
    Write(file,
          PuzzleText("W:Wh6,c1,Ke1,g1:BKh8,d6,a3", "other", "1. e1-g3 d6-c5 2. g3-f2 c5-b4 3. f2-e1 h8-f6 4. e1xa5"));
    const ToolRun plain = Puzzles({"check", file, "--no-tables"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    const ToolRun deeper = Puzzles({"check", file, "--no-tables", "--second-opinion"});
    EXPECT_EQ(deeper.status, 1);
    EXPECT_NE(deeper.err.find("puzzle 1 (line 1): ply 1: the deeper search finds a second solution e1-h4"),
              std::string::npos)
        << deeper.err;
    std::remove(file.c_str());
}

TEST(PuzzlesCommand, MineMakesAFileThatCheckProvesAgain) {
    const std::string game = Scratch("game.pdn"), out = Scratch("mined.pdn");
    std::remove(out.c_str());
    std::remove((out + ".seen").c_str());
    Write(game, "[Event \"fixture\"]\n[FEN \"" + std::string(ShotFen) + "\"]\n\n" + ShotLine + " *\n");
    const ToolRun mined = Puzzles({"mine", game, out, "--no-tables", "--threads", "1"});
    ASSERT_EQ(mined.status, 0) << mined.err;
    const std::string text = ReadAll(out);
    EXPECT_NE(text.find("[FEN \"" + std::string(ShotFen) + "\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("[Theme \"shot\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("1... f6-e5 2. h6-g7 e5-f4 3. e3xg5 h4xh8 *"), std::string::npos) << text;
    const ToolRun checked = Puzzles({"check", out, "--no-tables"});
    EXPECT_EQ(checked.status, 0) << checked.err;

    // Resumed, it tries nothing it tried before and adds nothing.
    const ToolRun resumed = Puzzles({"mine", game, out, "--no-tables", "--resume"});
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.out.find("tried 0 of 0 positions"), std::string::npos) << resumed.out;
    EXPECT_EQ(ReadAll(out), text);

    // A second run does not write over the first's file.
    const ToolRun again = Puzzles({"mine", game, out, "--no-tables"});
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find(out), std::string::npos) << again.err;
    std::remove(game.c_str());
    std::remove(out.c_str());
    std::remove((out + ".seen").c_str());
}

TEST(PuzzlesCommand, BadUsageAndAFileWithoutPuzzlesAreRefused) {
    const std::string empty = Scratch("empty.pdn");
    Write(empty, "\n");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"solve"}, "puzzles needs mine or check, got 'solve'"},
        {{"check"}, "puzzles check needs one FILE"},
        {{"check", empty, "--no-tables"}, "the file holds no puzzle"},
        {{"check", Scratch("missing.pdn"), "--no-tables"}, "missing.pdn: "},
        {{"mine", empty}, "puzzles mine needs IN and OUT"},
        {{"check", empty, "--depth", "3"}, "unknown option '--depth' for puzzles check"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Puzzles(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    std::remove(empty.c_str());
}

}  // namespace
