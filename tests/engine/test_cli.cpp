// The korvel-engine command-line tool, run as a separate process.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef KORVEL_ENGINE_BINARY
#error "KORVEL_ENGINE_BINARY must name the korvel-engine executable"
#endif
#ifndef KORVEL_VERSION
#error "KORVEL_VERSION must give the project's version"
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

// Runs the tool with the given arguments (each in single quotes, which no
// test passes) and collects both streams.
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
    EXPECT_EQ(roots, (std::vector<std::string>{"a3b4: 47", "c3b4: 47", "c3d4: 40", "e3d4: 40", "e3f4: 40", "g3f4: 40",
                                               "g3h4: 48"}));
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
    EXPECT_NE(run.out.find("--movetime MS for this"), std::string::npos);
    EXPECT_NE(run.out.find("--version"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

// Scripts ask a program its version the usual way, and got "unknown command".
TEST(EngineTool, VersionIsTheProjectsVersion) {
    for (const char* command : {"--version", "version"}) {
        const RunResult run = RunEngine({command});
        EXPECT_EQ(run.status, 0) << command << ": " << run.err;
        EXPECT_EQ(run.out, std::string("korvel-engine ") + KORVEL_VERSION + "\n") << command;
        EXPECT_EQ(run.err, "") << command;
    }
}

// Every other draughts tool writes a position as a FEN: each command that
// takes a POSITION takes one too (squares by name or number, kings with K),
// and gives what the same position string gives.
TEST(EngineTool, PositionsMayBeGivenAsFen) {
    struct Case {
        std::vector<std::string> command;
        const char* fen;
        const char* position;
    };
    const Case cases[] = {
        // White men c3, e3 against a black man d6.
        {{"moves"}, "W:Wc3,e3:Bd6", ".........b...........ww.........w"},
        {{"eval"}, "B:W21-32:B1-12", "bbbbbbbbbbbb........wwwwwwwwwwwwb"},
        // A white king a1 against a black man c3, by number.
        {{"perft", "2"}, "W:WK29:B22", ".....................b......W...w"},
        {{"go", "--engine", "classic", "--depth", "5", "--threads", "1"},
         "B:W22,K30:Bb8,d8",
         "bb...................w.......W..b"},
        // The selective search by its name; strong, its older one, reads alike.
        {{"go", "--engine", "selective", "--depth", "5", "--threads", "1"},
         "W:Wc3,e3:Bd6",
         ".........b...........ww.........w"},
        {{"probe", "--tables", KORVEL_TABLES_DIR}, "W:We3:Bd6", ".........b............w.........w"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> withFen = c.command, withString = c.command;
        withFen.push_back(c.fen);
        withString.push_back(c.position);
        const RunResult fen = RunEngine(withFen);
        const RunResult string = RunEngine(withString);
        ASSERT_EQ(fen.status, 0) << c.fen << ": " << fen.err;
        ASSERT_EQ(string.status, 0) << c.position << ": " << string.err;
        // What does not hang on the clock: the lines a search, a count or a
        // listing gives, not the time they took.
        const auto timeless = [](const std::string& out) {
            std::vector<std::string> kept;
            for (const std::string& line : Lines(out)) {
                if (line.rfind("Time: ", 0) == 0) continue;
                // A best line: its depth, score and moves.
                std::vector<std::string> fields;
                std::istringstream row(line);
                for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
                kept.push_back(fields.size() == 6 ? fields[0] + " " + fields[4] + " " + fields[5] : line);
            }
            return kept;
        };
        EXPECT_EQ(timeless(fen.out), timeless(string.out)) << c.fen;
        EXPECT_FALSE(fen.out.empty()) << c.fen;
    }
    const RunResult go = RunEngine({"go", "W:Wc3,e3:Bd6"});
    ASSERT_EQ(go.status, 0) << go.err;
    EXPECT_EQ(Lines(go.out).back().rfind("bestmove c3", 0), 0u) << go.out;
}

// --time is the clock of the side to move, of which a move gets a share
// (by the search's own rule); --movetime is the move's own time, used whole.
TEST(EngineTool, GoUsesAMoveTimeWhole) {
    const auto start = std::chrono::steady_clock::now();
    const RunResult run = RunEngine({"go", "--movetime", "300", "--threads", "1"});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out).back().rfind("bestmove ", 0), 0u) << run.out;
    // The whole time: no search of the opening ends by itself sooner.
    EXPECT_GE(seconds, 0.3);
}

// --lines N: each depth's N best lines, every row after its rank, best
// first with distinct first moves; one line keeps the rows as they always
// were.
TEST(EngineTool, GoLinesShowsTheBestLinesOfEachDepth) {
    const auto fieldsOf = [](const std::string& line) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
        return fields;
    };
    const RunResult three = RunEngine({"go", "--lines", "3", "--depth", "6", "--threads", "1"});
    ASSERT_EQ(three.status, 0) << three.err;
    std::vector<std::string> lines = Lines(three.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u) << three.out;
    lines.pop_back();
    ASSERT_EQ(lines.size(), 18u) << three.out;
    for (std::size_t depth = 1; depth <= 6; ++depth) {
        std::vector<std::string> firstMoves;
        int lastScore = 0;
        for (std::size_t rank = 1; rank <= 3; ++rank) {
            const std::string& line = lines[(depth - 1) * 3 + rank - 1];
            const std::vector<std::string> fields = fieldsOf(line);
            ASSERT_EQ(fields.size(), 7u) << line;
            EXPECT_EQ(fields[0], std::to_string(rank)) << line;
            EXPECT_EQ(fields[1], std::to_string(depth)) << line;
            const int score = std::stoi(fields[5]);
            if (rank > 1) {
                EXPECT_LE(score, lastScore) << three.out;
            }
            lastScore = score;
            std::istringstream moves(fields[6]);
            std::string first;
            moves >> first;
            for (const std::string& seen : firstMoves) EXPECT_NE(first, seen) << three.out;
            firstMoves.push_back(first);
        }
    }
    // The best line leads to the move played.
    const std::vector<std::string> best = fieldsOf(lines[15]);
    std::istringstream bestMoves(best[6]);
    std::string bestFirst;
    bestMoves >> bestFirst;
    EXPECT_EQ(Lines(three.out).back(), "bestmove " + bestFirst);

    const RunResult one = RunEngine({"go", "--lines", "1", "--depth", "4", "--threads", "1"});
    ASSERT_EQ(one.status, 0) << one.err;
    for (const std::string& line : Lines(one.out))
        if (line.rfind("bestmove ", 0) != 0) {
            EXPECT_EQ(fieldsOf(line).size(), 6u) << line;
        }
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
        {{"eval", "--eval", "handmade"}, "--eval must be trained, network or classic"},
        {{"go", "--eval"}, "--eval needs a value"},
        {{"match", "--first", "eval=handmade"}, "eval must be trained, network or classic"},
        // Nothing can be played or scored where nobody has a piece.
        {{"eval", "................................w"}, "the board is empty"},
        {{"perft", "1", "................................b"}, "the board is empty"},
        {{"check", ""}, "no file name given"},
        // A FEN's faults, by every command that takes a position.
        {{"go", "W:Wx3:B1"}, "the FEN is not valid: \"x3\" is not a square"},
        {{"eval", "X:W21:B1"}, "the FEN is not valid: the FEN must begin with W or B"},
        {{"moves", "W:W21,21:B1"}, "the FEN is not valid: square a3 (21) is given twice"},
        {{"perft", "1", "W:"}, "the FEN is not valid: this is not a FEN"},
        {{"probe", "W:W32-21:B1"}, "the FEN is not valid: \"32-21\" is a range that runs backwards"},
        {{"go", "W:W20-32:B1"}, "the position is not valid: White has 13"},
        {{"eval", "W:W:B"}, "the board is empty"},
        {{"probe", "W:W1:B32"}, "the position is not valid: a white man stands on b8"},
        {{"go", "c3"}, "or give a FEN"},
        {{"go", "--movetime"}, "--movetime needs a value"},
        {{"go", "--movetime", "0"}, "--movetime must be a whole number from 1 to 3600000"},
        {{"go", "--time", "100", "--movetime", "100"}, "give one of --depth, --time and --movetime, once"},
        {{"go", "--lines"}, "--lines needs a value"},
        {{"go", "--lines", "0"}, "--lines must be a whole number from 1 to 5"},
        {{"go", "--lines", "6"}, "--lines must be a whole number from 1 to 5"},
        {{"go", "--lines", "2", "--engine", "classic"}, "--lines needs the selective"},
        {{"go", "--lines", "2", "--level", "3"}, "not at a --level"},
        {{"--version", "x"}, "takes no arguments"},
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

namespace {

// A scratch folder for the game file commands, made afresh for each test.
class GameFileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = ::testing::TempDir() + "korvel_cli_games_" + std::to_string(::getpid());
        std::system(("rm -rf '" + folder_ + "' && mkdir -p '" + folder_ + "'").c_str());
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string folder_;
};

const std::string Settings = "Name\r\n1\r\n2\r\n5\r\n8\r\n1\r\n";
const std::string Opening =
    "Korvel v 1.04\r\nbbbbbbbbbbbb........wwwwwwwwwwwww\r\n" + Settings + "3\r\nc3d4\r\nf6e5\r\nd4:e5:f6\r\n";
// The position string after c3d4 f6e5 d4:e5:f6: the white man on f6.
const std::string AfterOpening = "bbbbbbbbbbwb........w.wwwwwwwwww";

}  // namespace

TEST_F(GameFileCommands, CheckPrintsPliesFinalPositionAndResult) {
    struct Case {
        const char* name;
        std::string text;
        std::string plies, position, result;
        std::string opening = "";  // the line after the result, when the game reaches a named opening
    };
    const Case cases[] = {
        {"opening.kvg", Opening, "3", AfterOpening + "b", "*", "opening Игра Романычева\n"},
        {"opening.pdn", "[GameType \"25\"]\n1. c3-d4 f6-e5 2. d4xf6 *\n", "3", AfterOpening + "b", "*",
         "opening Игра Романычева\n"},
        // Black to move with its man on h2 held by the white men on g1 and e1.
        {"white-won.kvg", "Korvel v 1.04\r\n...........................b..wwb\r\n" + Settings + "0\r\n", "0",
         "...........................b..wwb", "1-0"},
        {"black-won.pdn", "[FEN \"W:W:B1\"]\n*\n", "0", "b...............................w", "0-1"},
        // Two kings going to and fro: the start position stands a third time.
        {"repeated.pdn", "[FEN \"W:WKa1:BKa7\"]\n1. a1-b2 a7-b8 2. b2-a1 b8-a7 3. a1-b2 a7-b8 4. b2-a1 b8-a7 *\n", "8",
         "....B.......................W...w", "1-1\tthreefold repetition"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunEngine({"check", Write(c.name, c.text)});
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "plies " + c.plies + "\nposition " + c.position + "\nresult " + c.result + "\n" + c.opening)
            << c.name;
    }
}

// Whatever is wrong, one line names the file (and the line, when one is at
// fault) and the problem, with status 2; a pipe or a device is refused at
// once instead of blocking the tool or filling its memory.
TEST_F(GameFileCommands, CheckRefusesWhatIsNoValidGameInOneLine) {
    const std::string pipe = folder_ + "/pipe.kvg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string problem;
    };
    const Case cases[] = {
        {Write("illegal.kvg",
               "Korvel v 1.04\r\nbbbbbbbbbbbb........wwwwwwwwwwwww\r\n" + Settings + "2\r\nc3d4\r\nc3d4\r\n"),
         ": line 11: \"c3d4\" is not a legal move for Black here"},
        {Write("type.pdn", "[GameType \"25abc\"]\n1. c3-d4 *\n"), ": line 1: the game type"},
        {pipe, ": it is a named pipe (FIFO), not a file"},
        {"/dev/zero", ": it is a device, not a file"},
        {folder_, ": it is a folder, not a file"},
        {folder_ + "/missing.kvg", ": File not found"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunEngine({"check", c.path});
        EXPECT_EQ(run.status, 2) << c.path;
        EXPECT_EQ(run.out, "") << c.path;
        const std::vector<std::string> lines = Lines(run.err);
        ASSERT_EQ(lines.size(), 1u) << c.path << ": " << run.err;
        EXPECT_EQ(lines[0].rfind("korvel-engine: " + c.path + c.problem, 0), 0u) << lines[0];
    }
}

// A UTF-16 file, with or without its byte order mark, is refused as a whole
// by every command that reads games, and no output is written.
TEST_F(GameFileCommands, Utf16FilesAreRefusedWithWhatToDo) {
    const std::string game(
        "[\0W\0]\0\r\0\n\0"
        "1\0.\0 \0c\0"
        "3\0-\0d\0"
        "4\0 \0*\0",
        30);
    const std::string marked = Write("marked.pdn", "\xFF\xFE" + game);
    const std::string bare = Write("bare.pdn", game);
    for (const std::string& in : {marked, bare}) {
        const std::string out = folder_ + "/out.pdn";
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"check", in}, {"convert", in, out}, {"analyse", "--no-tables", in, out}}) {
            const RunResult run = RunEngine(args);
            EXPECT_EQ(run.status, 2) << args[0] << " " << in;
            EXPECT_EQ(run.out, "") << args[0];
            EXPECT_EQ(run.err, "korvel-engine: " + in + ": UTF-16 is not read: save as UTF-8 or Windows-1251\n")
                << args[0];
            EXPECT_FALSE(std::ifstream(out).good()) << args[0] << " wrote " << out;
        }
    }
}

TEST_F(GameFileCommands, ConvertWritesTheGameInTheFormatOfTheName) {
    const std::string kvg = Write("opening.kvg", Opening);
    const std::string pdn = folder_ + "/opening.pdn";
    const std::string back = folder_ + "/back.kvg";
    ASSERT_EQ(RunEngine({"convert", kvg, pdn}).status, 0);
    // The names go to tags, which the way back cannot keep.
    const RunResult toKvg = RunEngine({"convert", pdn, back});
    ASSERT_EQ(toKvg.status, 3) << toKvg.err;
    EXPECT_EQ(toKvg.err, "korvel-engine: " + pdn + ": a .kvg file cannot keep the tags White, Black: they are lost\n");
    EXPECT_NE(ReadFile(pdn).find("[White \"Name\"]\r\n[Black \"Korvel\"]"), std::string::npos) << ReadFile(pdn);
    EXPECT_NE(ReadFile(pdn).find("1. c3-d4 f6-e5 2. d4xf6 *"), std::string::npos) << ReadFile(pdn);
    // PDN keeps no settings: two players, the usual control.
    EXPECT_EQ(ReadFile(back),
              "Korvel v 1.04\r\nbbbbbbbbbbbb........wwwwwwwwwwwww\r\n\r\n2\r\n1\r\n5\r\n99\r\n2\r\n"
              "3\r\nc3d4\r\nf6e5\r\nd4:e5:f6\r\n");
    const std::string same = folder_ + "/same.kvg";
    ASSERT_EQ(RunEngine({"convert", kvg, same}).status, 0);
    EXPECT_EQ(ReadFile(same), Opening);

    struct Case {
        std::string in, out, problem;
    };
    const Case cases[] = {
        {kvg, folder_ + "/game.txt", "game.txt: the name must end in .kvg or .pdn"},
        {kvg, folder_ + "/missing/game.pdn", "game.pdn: the folder " + folder_ + "/missing does not exist"},
        {kvg, Write("plain", "x") + "/game.pdn", "game.pdn: " + folder_ + "/plain is not a folder"},
        {kvg, folder_ + "/" + std::string(300, 'n') + ".pdn", ".pdn: the name is too long"},
        {"/dev/zero", folder_ + "/zero.kvg", "/dev/zero: it is a device, not a file"},
        {"", folder_ + "/empty.kvg", "IN is empty: no file name given"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunEngine({"convert", c.in, c.out});
        EXPECT_EQ(run.status, 2) << c.out;
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_FALSE(std::ifstream(c.out).good()) << c.out << " was written";
    }
}

namespace {

// A PDN file of many games, each two plies long and told apart by its Round.
std::string ManyGames(int count) {
    std::string text;
    for (int game = 1; game <= count; ++game)
        text += "[Round \"" + std::to_string(game) + "\"]\n[Result \"*\"]\n1. c3-d4 f6-e5 *\n\n";
    return text;
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

// A conversion never costs a file that was there: not the input itself, not
// a file at the output's name unless --force says so, and even then not the
// target of a link, the other names of a hard link or a read-only file.
TEST_F(GameFileCommands, ConvertNeverDestroysAFile) {
    const std::string collection = Write("c.pdn", ManyGames(1000));
    const std::string kvg = Write("game.kvg", Opening);
    const std::string other = Write("other.pdn", ManyGames(2));
    const std::string readOnly = Write("read-only.pdn", ManyGames(2));
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const std::string hardLinked = Write("hard.pdn", ManyGames(2));
    ASSERT_EQ(::link(hardLinked.c_str(), (folder_ + "/hard-too.pdn").c_str()), 0);
    const std::string link = folder_ + "/link.pdn";
    ASSERT_EQ(::symlink(other.c_str(), link.c_str()), 0);
    ASSERT_EQ(::mkdir((folder_ + "/folder.pdn").c_str(), 0700), 0);

    struct Case {
        std::vector<std::string> args;
        std::string kept, problem;
    };
    const Case cases[] = {
        {{"convert", collection, collection}, collection, "this is the input file itself"},
        {{"convert", "--force", collection, collection}, collection, "this is the input file itself"},
        {{"convert", kvg, collection}, collection, "exists already; give --force"},
        {{"convert", "--force", kvg, link}, other, "symbolic link"},
        {{"convert", "--force", kvg, readOnly}, readOnly, "read-only"},
        {{"convert", "--force", kvg, hardLinked}, hardLinked, "hard links"},
        {{"convert", "--force", kvg, folder_ + "/folder.pdn"}, kvg, "is a folder, not a file"},
    };
    for (const Case& c : cases) {
        const std::string before = ReadFile(c.kept);
        const RunResult run = RunEngine(c.args);
        EXPECT_EQ(run.status, 2) << c.args.back();
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_EQ(ReadFile(c.kept), before) << c.args.back();
    }
    struct stat status;
    ASSERT_EQ(::lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));

    // --force replaces a plain file of its own.
    const RunResult forced = RunEngine({"convert", "--force", kvg, other});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(Count(ReadFile(other), "[Event"), 1);
    EXPECT_NE(ReadFile(other).find("1. c3-d4 f6-e5 2. d4xf6 *"), std::string::npos);
}

// Every game of a many-game PDN input goes to a PDN output; a .kvg output
// holds one, which --game chooses.
TEST_F(GameFileCommands, ConvertTakesEveryGameOrTheOneChosen) {
    const std::string collection = Write("c.pdn", ManyGames(1000));
    const std::string copy = folder_ + "/copy.pdn";
    const RunResult all = RunEngine({"convert", collection, copy});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(Count(ReadFile(copy), "[Round \""), 1000);
    EXPECT_NE(ReadFile(copy).find("[Round \"1000\"]"), std::string::npos);
    EXPECT_EQ(Count(ReadFile(copy), "1. c3-d4 f6-e5 *"), 1000);

    const std::string one = folder_ + "/one.kvg";
    const RunResult unchosen = RunEngine({"convert", collection, one});
    EXPECT_EQ(unchosen.status, 2);
    EXPECT_NE(unchosen.err.find("holds 1000 games and a .kvg file one; choose it with --game N"), std::string::npos)
        << unchosen.err;
    EXPECT_FALSE(std::ifstream(one).good());

    const std::string two = Write("two.pdn", "[Round \"1\"]\n1. c3-d4 *\n\n[Round \"2\"]\n1. a3-b4 *\n");
    ASSERT_EQ(RunEngine({"convert", "--game", "2", two, one}).status, 3);  // without its Round
    EXPECT_TRUE(ReadFile(one).ends_with("\r\n1\r\na3b4\r\n")) << ReadFile(one);
    const RunResult missing = RunEngine({"convert", "--game", "3", two, folder_ + "/three.kvg"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("holds 2 games, no game 3"), std::string::npos) << missing.err;

    // A bad game stops the conversion and is named by its number.
    const std::string bad = Write("bad.pdn", "[Round \"1\"]\n1. c3-d4 *\n\n[Round \"2\"]\n1. a1-b2 *\n");
    const RunResult refused = RunEngine({"convert", bad, folder_ + "/bad-copy.pdn"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("game 2: line 5"), std::string::npos) << refused.err;
}

// PDN to PDN once kept only the seven-tag roster.
TEST_F(GameFileCommands, ConvertToPdnKeepsEveryTag) {
    const std::string in = Write("tagged.pdn", "[White \"Smith\"]\n[Annotator \"Jones\"]\n[Level \"3\"]\n1. c3-d4 *\n");
    const std::string out = folder_ + "/copy.pdn";
    const RunResult run = RunEngine({"convert", in, out});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(ReadFile(out).find("[White \"Smith\"]"), std::string::npos) << ReadFile(out);
    EXPECT_NE(ReadFile(out).find("[Level \"3\"]\r\n[Annotator \"Jones\"]\r\n"), std::string::npos) << ReadFile(out);
}

// A game the rules have drawn keeps its result through every conversion.
TEST_F(GameFileCommands, ConvertKeepsADrawByTheRules) {
    const std::string repeated =
        Write("repeated.pdn", "[FEN \"W:WKa1:BKa7\"]\n1. a1-b2 a7-b8 2. b2-a1 b8-a7 3. a1-b2 a7-b8 4. b2-a1 b8-a7 *\n");
    const std::string kvg = folder_ + "/repeated.kvg";
    const std::string pdn = folder_ + "/again.pdn";
    ASSERT_EQ(RunEngine({"convert", repeated, kvg}).status, 0);
    ASSERT_EQ(RunEngine({"convert", kvg, pdn}).status, 0);
    EXPECT_NE(ReadFile(pdn).find("[Result \"1/2-1/2\"]"), std::string::npos) << ReadFile(pdn);
    EXPECT_NE(ReadFile(pdn).find("b8-a7 1/2-1/2"), std::string::npos) << ReadFile(pdn);
    const RunResult check = RunEngine({"check", pdn});
    EXPECT_NE(check.out.find("result 1-1\tthreefold repetition"), std::string::npos) << check.out;
}

namespace {

// "Иванов И." and "Петров П." in Windows-1251.
const std::string IvanovCp1251 = "\xC8\xE2\xE0\xED\xEE\xE2 \xC8.";
const std::string PetrovCp1251 = "\xCF\xE5\xF2\xF0\xEE\xE2 \xCF.";

}  // namespace

// A Windows-1251 file once lost its names to U+FFFD in every copy, and a
// byte of no encoding was written on without a word.
TEST_F(GameFileCommands, NamesInWindows1251AreReadAndWrittenAsUtf8) {
    const std::string old = Write(
        "old.pdn", "[White \"" + IvanovCp1251 + "\"]\r\n[Black \"" + PetrovCp1251 + "\"]\r\n1. c3-d4 f6-e5 *\r\n");
    const RunResult check = RunEngine({"check", old});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.err, "");
    const std::string copy = folder_ + "/copy.pdn";
    const RunResult converted = RunEngine({"convert", old, copy});
    EXPECT_EQ(converted.status, 0);
    EXPECT_EQ(converted.err, "");
    EXPECT_NE(ReadFile(copy).find("[White \"Иванов И.\"]\r\n[Black \"Петров П.\"]"), std::string::npos)
        << ReadFile(copy);
    const std::string analysed = folder_ + "/analysed.pdn";
    ASSERT_EQ(RunEngine({"analyse", "--no-tables", "--depth", "1", old, analysed}).status, 0);
    EXPECT_NE(ReadFile(analysed).find("[White \"Иванов И.\"]\r\n[Black \"Петров П.\"]"), std::string::npos)
        << ReadFile(analysed);

    const std::string broken = Write("broken.pdn", "[White \"" + IvanovCp1251 + "\"]\n[Black \"\x98\"]\n*\n");
    const std::string warning =
        "korvel-engine: " + broken + ": line 2: a byte that is no character of UTF-8 or Windows-1251, read as U+FFFD\n";
    const RunResult checked = RunEngine({"check", broken});
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.err, warning);
    const std::string out = folder_ + "/broken-copy.pdn";
    const RunResult written = RunEngine({"convert", broken, out});
    EXPECT_EQ(written.status, 3);
    EXPECT_EQ(written.err, warning);
    EXPECT_NE(ReadFile(out).find("[White \"Иванов И.\"]\r\n[Black \"\xEF\xBF\xBD\"]"), std::string::npos)
        << ReadFile(out);
}

// A .kvg file keeps no result and no tags: once PDN -> .kvg -> PDN made every
// result "*" and every tag "?" with status 0. What is lost is named, status
// 3; nothing is said when nothing is lost.
TEST_F(GameFileCommands, ConvertToKvgNamesWhatItCannotKeep) {
    struct Case {
        const char* name;
        std::string text;
        std::string lost;  // "" when nothing is
    };
    const Case cases[] = {
        {"won.pdn", "[Result \"1-0\"]\n1. c3-d4 1-0\n", "the result 1-0: it is"},
        {"named.pdn", "[White \"Smith\"]\n[Round \"3\"]\n[Annotator \"X\"]\n1. c3-d4 *\n",
         "the tags White, Round, Annotator: they are"},
        {"both.pdn", "[Event \"Cup\"]\n1. c3-d4 {a comment} 0-1\n",
         "the result 0-1, the tag Event, the comments: they are"},
        {"defaults.pdn", "[Event \"?\"]\n[Date \"????.??.??\"]\n[GameType \"25\"]\n[Result \"*\"]\n1. c3-d4 *\n", ""},
        // The rules give the result again: Black has no move.
        {"over.pdn", "[FEN \"W:W:B1\"]\n[Result \"0-1\"]\n*\n", ""},
    };
    for (const Case& c : cases) {
        const std::string out = folder_ + "/" + c.name + ".kvg";
        const RunResult run = RunEngine({"convert", Write(c.name, c.text), out});
        EXPECT_TRUE(std::ifstream(out).good()) << c.name;
        if (c.lost.empty()) {
            EXPECT_EQ(run.status, 0) << c.name;
            EXPECT_EQ(run.err, "") << c.name;
            continue;
        }
        EXPECT_EQ(run.status, 3) << c.name;
        EXPECT_EQ(run.err,
                  "korvel-engine: " + folder_ + "/" + c.name + ": a .kvg file cannot keep " + c.lost + " lost\n");
    }
}

// --skip-bad takes the games that read and names the others; without it a bad
// game stops the conversion, and with it nothing is written when none reads.
TEST_F(GameFileCommands, SkipBadConvertsTheGoodGamesAndNamesTheBad) {
    const std::string mixed = Write("mixed.pdn",
                                    "[Round \"1\"]\n1. c3-d4 *\n\n[Round \"2\"]\n1. a1-b2 *\n\n"
                                    "[Round \"3\"]\n1. a3-b4 *\n\n[Round \"4\"]\n1. c3-c4 *\n");
    const std::string out = folder_ + "/good.pdn";
    const RunResult run = RunEngine({"convert", "--skip-bad", mixed, out});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(Lines(run.err),
              (std::vector<std::string>{
                  "korvel-engine: " + mixed + ": game 2: line 5: \"a1-b2\" is not a legal move for White here; skipped",
                  "korvel-engine: " + mixed + ": game 4: line 11: cannot read \"c3-c4\" as a move; skipped"}));
    EXPECT_EQ(Count(ReadFile(out), "[Round \""), 2);
    EXPECT_NE(ReadFile(out).find("[Round \"3\"]"), std::string::npos);

    const std::string none = Write("none.pdn", "1. a1-b2 *\n");
    const RunResult refused = RunEngine({"convert", "--skip-bad", none, folder_ + "/none-copy.pdn"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "korvel-engine: " + none + ": line 1: \"a1-b2\" is not a legal move for White here\n");
    EXPECT_FALSE(std::ifstream(folder_ + "/none-copy.pdn").good());
    const RunResult chosen = RunEngine({"convert", "--skip-bad", "--game", "2", mixed, folder_ + "/two.kvg"});
    EXPECT_EQ(chosen.status, 2);
    EXPECT_NE(chosen.err.find("game 2: line 5"), std::string::npos) << chosen.err;
}

TEST_F(GameFileCommands, BookGrowGoesOnFromItsFileAndNeverOverwritesWhatItCannotRead) {
    const std::string book = folder_ + "/grown.bin";
    const RunResult first = RunEngine({"book", "grow", "--out", book, "--positions", "20", "--nodes", "200"});
    ASSERT_EQ(first.status, 0) << first.err;
    const RunResult more = RunEngine({"book", "grow", "--out", book, "--positions", "40"});
    ASSERT_EQ(more.status, 0) << more.err;
    EXPECT_NE(more.err.find("going on with " + book + ": "), std::string::npos) << more.err;
    EXPECT_NE(RunEngine({"book", "info", book}).out.find("nodes 200\n"), std::string::npos);

    // Other settings would make it another book.
    const RunResult other = RunEngine({"book", "grow", "--out", book, "--positions", "60", "--nodes", "300"});
    EXPECT_EQ(other.status, 2);
    EXPECT_EQ(other.err, "korvel-engine: " + book + " was grown at --nodes 200, not 300\n");

    // The engine plays from it: the best book move, without a search.
    const RunResult go = RunEngine({"go", "--book", book});
    ASSERT_EQ(go.status, 0) << go.err;
    EXPECT_EQ(go.out.rfind("book\t", 0), 0u) << go.out;
    EXPECT_NE(go.out.find("bestmove "), std::string::npos);

    // A damaged file is named and left as it is.
    std::string bytes = ReadFile(book);
    bytes.resize(bytes.size() - 3);
    Write("grown.bin", bytes);
    const RunResult damaged = RunEngine({"book", "grow", "--out", book, "--positions", "60"});
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.err.find("Cannot read the book \"" + book + "\": it is damaged"), std::string::npos)
        << damaged.err;
    EXPECT_EQ(ReadFile(book), bytes);
    EXPECT_EQ(RunEngine({"go", "--book", book}).status, 2);
}
