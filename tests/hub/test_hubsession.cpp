// A Hub protocol session driven by a scripted client, in process and as the
// korvel-engine tool.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "game/draws.h"
#include "hub/hubline.h"
#include "hub/hubnotation.h"
#include "hub/hubsession.h"
#include "search/levels.h"

using namespace korvel;
using namespace korvel::hub;

namespace {

// What the engine said, line by line, safe to read while it searches.
class Transcript {
public:
    void Add(const std::string& line) {
        const std::lock_guard<std::mutex> lock(lock_);
        lines_.push_back(line);
    }
    std::vector<std::string> Lines() {
        const std::lock_guard<std::mutex> lock(lock_);
        return lines_;
    }
    std::vector<std::string> Take() {
        const std::lock_guard<std::mutex> lock(lock_);
        std::vector<std::string> taken;
        taken.swap(lines_);
        return taken;
    }

private:
    std::mutex lock_;
    std::vector<std::string> lines_;
};

std::vector<Move> LegalMoves(Position& position) {
    static MoveStack moves;
    GenerateLegal(position, moves, 0);
    return std::vector<Move>(moves.MoveList + 1, moves.MoveList + moves.MoveListEnd[0] + 1);
}

}  // namespace

// A whole game, the engine playing both sides from the position and the
// moves the client sends, as a GUI does: every `done` names a legal move,
// every `info` line parses, and the game reaches an end by the rules.
TEST(HubSession, PlaysAWholeGameForAScriptedClient) {
    InitPieceKeys();
    Transcript said;
    HubSession session([&](const std::string& line) { said.Add(line); });
    ASSERT_TRUE(session.Handle("hub"));
    std::vector<std::string> intro = said.Take();
    ASSERT_FALSE(intro.empty());
    EXPECT_EQ(ParseHubLine(intro.front()).Command, "id");
    EXPECT_EQ(ParseHubLine(intro.front()).Value("name"), "Korvel");
    EXPECT_EQ(intro.back(), "wait");
    // The table offered is the size the selective search, which plays,
    // has unless told; set, it sizes both searches' tables.
    const auto hash = std::find_if(intro.begin(), intro.end(), [](const std::string& line) {
        return ParseHubLine(line).Command == "param" && ParseHubLine(line).Value("name") == "hash";
    });
    ASSERT_NE(hash, intro.end());
    EXPECT_EQ(ParseHubLine(*hash).Value("value"), std::to_string(DefaultStrongHashMB));
    session.Handle("set-param name=hash value=4");
    session.Handle("set-param name=threads value=2");
    session.Handle("init");
    EXPECT_EQ(said.Take(), std::vector<std::string>{"ready"});
    session.Handle("new-game");

    Position position;
    SetStartPosition(position);
    DrawWatch watch(InitialPosition);
    std::string moves;
    int plies = 0;
    for (; plies < 400; ++plies) {
        const std::vector<Move> legal = LegalMoves(position);
        if (legal.empty() || watch.Draw() != EndReason::None) break;
        session.Handle("pos pos=" + PositionToHub(InitialPosition) + " moves=\"" + moves + "\"");
        session.Handle("level nodes=3000");
        session.Handle("go think");
        session.WaitForSearch();
        const std::vector<std::string> lines = said.Take();
        ASSERT_FALSE(lines.empty());
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const HubLine info = ParseHubLine(lines[i]);
            ASSERT_EQ(info.Command, "info") << lines[i];
            EXPECT_TRUE(info.Value("depth") && info.Value("score") && info.Value("pv")) << lines[i];
        }
        const HubLine done = ParseHubLine(lines.back());
        ASSERT_EQ(done.Command, "done") << lines.back();
        const Move* move = FindHubMove(done.Value("move").value_or(""), legal);
        ASSERT_NE(move, nullptr) << lines.back() << " at ply " << plies;
        const std::string text = MoveToHub(*move);
        moves += (moves.empty() ? "" : " ") + text;
        watch.Play(*move);
        MakeMove(position, *move);
    }
    EXPECT_LT(plies, 400) << "the game never ended";
    EXPECT_GT(plies, 10);
    EXPECT_FALSE(session.Handle("quit"));
}

// The level parameter: offered at `hub`, set before a search, kept to its
// node budget in a game search and not in an analysis.
TEST(HubSession, PlaysAtTheLevelSetAsAParameter) {
    InitPieceKeys();
    Transcript said;
    HubSession session([&](const std::string& line) { said.Add(line); });
    session.Handle("hub");
    bool offered = false;
    for (const std::string& line : said.Take()) {
        const HubLine param = ParseHubLine(line);
        if (param.Command == "param" && param.Value("name") == "level") {
            offered = true;
            EXPECT_EQ(param.Value("value"), "0");
            EXPECT_EQ(param.Value("min"), "0");
            EXPECT_EQ(param.Value("max"), std::to_string(MaxLevel));
        }
    }
    EXPECT_TRUE(offered);
    session.Handle("set-param name=level value=11");
    ASSERT_EQ(said.Lines().size(), 1u);
    EXPECT_EQ(ParseHubLine(said.Take()[0]).Command, "error");
    session.Handle("set-param name=level value=2");
    session.Handle("init");
    said.Take();
    const std::string start = "pos pos=" + PositionToHub(InitialPosition);
    session.Handle(start);
    session.Handle("level depth=30");
    const auto lastNodes = [&] {
        session.WaitForSearch();
        long long nodes = 0;
        for (const std::string& line : said.Take()) {
            const HubLine info = ParseHubLine(line);
            if (info.Command == "info") nodes = std::stoll(std::string(info.Value("nodes").value_or("0")));
        }
        return nodes;
    };
    session.Handle("go think");
    const long long atLevel = lastNodes();
    EXPECT_GT(atLevel, 0);
    EXPECT_LE(atLevel, LevelTable[2].Nodes);
    session.Handle("level depth=6");
    session.Handle("go analyze");
    EXPECT_GT(lastNodes(), LevelTable[2].Nodes) << "an analysis searches at full strength";
    session.Handle("set-param name=level value=full");
    session.Handle("level depth=6");
    session.Handle("go think");
    EXPECT_GT(lastNodes(), LevelTable[2].Nodes);
    session.Handle("quit");
}

// The multipv parameter: offered at `hub`, refused outside 1..5, and in a
// `go analyze` one info line for each best line of a depth, ranked by
// multipv; a game's search, and one line, send the info lines they always
// did.
TEST(HubSession, AnalysisShowsTheBestLinesAsMultipv) {
    InitPieceKeys();
    Transcript said;
    HubSession session([&](const std::string& line) { said.Add(line); });
    session.Handle("hub");
    bool offered = false;
    for (const std::string& line : said.Take()) {
        const HubLine param = ParseHubLine(line);
        if (param.Command == "param" && param.Value("name") == "multipv") {
            offered = true;
            EXPECT_EQ(param.Value("value"), "1");
            EXPECT_EQ(param.Value("type"), "int");
            EXPECT_EQ(param.Value("min"), "1");
            EXPECT_EQ(param.Value("max"), "5");
        }
    }
    EXPECT_TRUE(offered);
    for (const char* bad : {"0", "6", "two"}) {
        session.Handle(std::string("set-param name=multipv value=") + bad);
        const std::vector<std::string> lines = said.Take();
        ASSERT_EQ(lines.size(), 1u) << bad;
        EXPECT_EQ(ParseHubLine(lines[0]).Command, "error") << bad;
    }
    session.Handle("set-param name=hash value=1");
    session.Handle("set-param name=threads value=1");
    session.Handle("set-param name=multipv value=3");
    session.Handle("init");
    said.Take();
    const std::string start = "pos pos=" + PositionToHub(InitialPosition);
    const auto infos = [&](const char* go) {
        session.Handle(start);
        session.Handle("level depth=6");
        session.Handle(go);
        session.WaitForSearch();
        std::vector<HubLine> found;
        for (const std::string& line : said.Take())
            if (ParseHubLine(line).Command == "info") found.push_back(ParseHubLine(line));
        return found;
    };
    const std::vector<HubLine> analysis = infos("go analyze");
    ASSERT_EQ(analysis.size(), 18u);
    for (std::size_t at = 0; at < analysis.size(); ++at) {
        const HubLine& info = analysis[at];
        const std::size_t rank = at % 3;
        EXPECT_EQ(info.Value("depth"), std::to_string(at / 3 + 1));
        EXPECT_EQ(info.Value("multipv"), std::to_string(rank + 1));
        const std::string pv(info.Value("pv").value_or(""));
        for (std::size_t k = at - rank; k < at; ++k) {
            EXPECT_GE(std::stod(std::string(analysis[k].Value("score").value_or(""))),
                      std::stod(std::string(info.Value("score").value_or(""))));
            const std::string better(analysis[k].Value("pv").value_or(""));
            EXPECT_NE(better.substr(0, better.find(' ')), pv.substr(0, pv.find(' ')));
        }
    }
    for (const HubLine& info : infos("go think")) EXPECT_FALSE(info.Has("multipv"));
    session.Handle("set-param name=multipv value=1");
    const std::vector<HubLine> one = infos("go analyze");
    ASSERT_FALSE(one.empty());
    for (const HubLine& info : one) EXPECT_FALSE(info.Has("multipv"));
    session.Handle("quit");
}

// What a session must refuse, with a message, and what it must ignore.
TEST(HubSession, RefusesBadInputAndIgnoresTheUnknown) {
    InitPieceKeys();
    Transcript said;
    HubSession session([&](const std::string& line) { said.Add(line); });
    const auto errorFor = [&](const std::string& line) {
        session.Handle(line);
        const std::vector<std::string> lines = said.Take();
        return lines.size() == 1 && ParseHubLine(lines[0]).Command == "error";
    };
    EXPECT_TRUE(errorFor("pos pos=Wbbbb"));                                              // too short
    EXPECT_TRUE(errorFor("pos pos=Wwbbbbbbbbbbbeeeeeeeewwwwwwwwwwww"));                  // man on its last row
    EXPECT_TRUE(errorFor("pos pos=Wbbbbbbbbbbbbeeeeeeeewwwwwwwwwwww moves=\"22-19\""));  // not legal
    EXPECT_TRUE(errorFor("level depth=0"));
    EXPECT_TRUE(errorFor("level move-time=fast"));
    EXPECT_TRUE(errorFor("set-param name=hash value=100000"));
    EXPECT_TRUE(errorFor("set-param name=eval value=handmade"));
    EXPECT_TRUE(errorFor("set-param name=engine value=fast"));
    for (const char* engine : {"selective", "strong", "classic"}) {
        session.Handle(std::string("set-param name=engine value=") + engine);
        EXPECT_TRUE(said.Take().empty()) << engine;
    }
    for (const char* eval : {"trained", "network", "classic"}) {
        session.Handle(std::string("set-param name=eval value=") + eval);
        EXPECT_TRUE(said.Take().empty()) << eval;
    }
    session.Handle("frobnicate now=1");
    session.Handle("");
    EXPECT_TRUE(said.Take().empty());
}

// Every `go` gets its `done`, also where there is nothing to search: a
// client waits for it before anything else.
TEST(HubSession, EveryGoIsAnsweredByOneDone) {
    InitPieceKeys();
    Transcript said;
    HubSession session([&](const std::string& line) { said.Add(line); });
    session.Handle("set-param name=hash value=1");
    session.Handle("init");
    said.Take();
    const std::string start = "pos pos=" + PositionToHub(InitialPosition);
    struct Case {
        const char* what;
        std::string pos;  // sent before the go, if any
        bool withMove;    // done names a move
        int errors;       // error lines before done
    };
    const Case cases[] = {
        {"no position yet", "", false, 1},
        {"a move of the a1 numbering, illegal here", start + " moves=\"9-13\"", false, 2},
        {"a man on its own last row", "pos pos=Wwbbbbbbbbbbbeeeeeeeewwwwwwwwwwww", false, 2},
        {"no legal move (a white man on a1 shut in)", "pos pos=Weeeeeeeeeeeeeeeeeeeeebeebeeeweee", false, 1},
        {"a legal position", start + " moves=\"22-18\"", true, 0},
    };
    for (const Case& c : cases) {
        if (!c.pos.empty()) session.Handle(c.pos);
        session.Handle("level depth=2");
        session.Handle("go think");
        session.WaitForSearch();
        const std::vector<std::string> lines = said.Take();
        int errors = 0;
        int dones = 0;
        bool move = false;
        for (const std::string& text : lines) {
            const HubLine line = ParseHubLine(text);
            errors += line.Command == "error";
            if (line.Command == "done") {
                ++dones;
                move = line.Has("move");
            }
        }
        EXPECT_EQ(dones, 1) << c.what;
        EXPECT_EQ(ParseHubLine(lines.back()).Command, "done") << c.what;
        EXPECT_EQ(move, c.withMove) << c.what;
        EXPECT_EQ(errors, c.errors) << c.what;
    }
    // While one search runs, another go and a pos are refused, and the
    // search goes on to its one done.
    session.Handle(start);
    session.Handle("level infinite");
    session.Handle("go analyze");
    session.Handle("pos pos=Weeeeeeeeeeeeeeeeeeeeeeeeeeeeebbb");
    session.Handle("go think");
    session.Handle("stop");
    session.WaitForSearch();
    int errors = 0;
    std::string done;
    for (const std::string& text : said.Take()) {
        errors += ParseHubLine(text).Command == "error";
        if (ParseHubLine(text).Command == "done") done = text;
    }
    EXPECT_EQ(errors, 2);
    const std::vector<Move> opening = [] {
        Position position;
        SetStartPosition(position);
        return LegalMoves(position);
    }();
    EXPECT_NE(FindHubMove(ParseHubLine(done).Value("move").value_or(""), opening), nullptr) << done;
}

// A client that numbers its moves from a1, as pydraughts does, is read and
// answered in its own numbering once it says so.
TEST(HubSession, NumbersMovesFromA1WhenAsked) {
    InitPieceKeys();
    Transcript said;
    HubSession session([&](const std::string& line) { said.Add(line); });
    session.Handle("set-param name=squares value=a1");
    session.Handle("set-param name=hash value=1");
    session.Handle("init");
    said.Take();
    // a3-b4, c5... : 9-13 from a1, answered by black.
    session.Handle("pos pos=" + PositionToHub(InitialPosition) + " moves=\"9-13\"");
    session.Handle("level depth=3");
    session.Handle("go think");
    session.WaitForSearch();
    const std::vector<std::string> lines = said.Take();
    ASSERT_FALSE(lines.empty());
    const HubLine done = ParseHubLine(lines.back());
    ASSERT_EQ(done.Command, "done") << lines.back();
    Position position;
    SetStartPosition(position);
    const std::vector<Move> opening = LegalMoves(position);
    const Move* first = MatchHubMove("9-13", opening, MoveSquares::FromA1).Matched;
    ASSERT_NE(first, nullptr);
    MakeMove(position, *first);
    const std::vector<Move> replies = LegalMoves(position);
    EXPECT_NE(MatchHubMove(done.Value("move").value_or(""), replies, MoveSquares::FromA1).Matched, nullptr)
        << lines.back();
    session.Handle("set-param name=squares value=h8");
    EXPECT_EQ(ParseHubLine(said.Take().at(0)).Command, "error");
}

// Limits last for one search: a depth set before one go, or before a pos,
// does not hold the next search to it.
TEST(HubSession, LevelsHoldForTheNextSearchOnly) {
    InitPieceKeys();
    Transcript said;
    HubSession session([&](const std::string& line) { said.Add(line); });
    session.Handle("set-param name=hash value=1");
    session.Handle("set-param name=threads value=1");
    session.Handle("init");
    const auto deepest = [&] {
        session.WaitForSearch();
        int depth = 0;
        for (const std::string& line : said.Take()) {
            const HubLine info = ParseHubLine(line);
            if (info.Command == "info") depth = std::max(depth, std::stoi(info.Value("depth").value_or("0")));
        }
        return depth;
    };
    const std::string start = "pos pos=" + PositionToHub(InitialPosition);
    session.Handle(start);
    session.Handle("level depth=1");
    session.Handle("level nodes=100000");
    session.Handle("go think");
    EXPECT_EQ(deepest(), 1) << "both fields hold";
    session.Handle("level nodes=100000");
    session.Handle("go think");
    EXPECT_GT(deepest(), 1) << "the depth ended with the go";
    session.Handle("level depth=1");
    session.Handle(start);
    session.Handle("level nodes=100000");
    session.Handle("go think");
    EXPECT_GT(deepest(), 1) << "the depth ended with the pos";
    // An analysis keeps to a move time: it ends without a stop.
    session.Handle("level move-time=0.05");
    session.Handle("level depth=90");
    session.Handle("go analyze");
    EXPECT_GE(deepest(), 1);
    session.Handle("quit");
}

// The tool on its pipes: an endless analysis answers ping while it runs and
// ends with done on stop; the end of the input ends the session. The pauses
// leave a loaded machine (sanitizers, a CI of two cores) time to set up its
// table and report a first depth before the stop.
TEST(HubSession, ToolAnswersPingAndStopDuringAnAnalysis) {
    // Named by the process: test runs of other builds share the folder.
    const std::string script = ::testing::TempDir() + "korvel_hub_script_" + std::to_string(getpid()) + ".sh";
    {
        std::ofstream out(script);
        out << "{ printf 'hub\\ninit\\npos pos=Wbbbbbbbbbbbbeeeeeeeewwwwwwwwwwww\\nlevel infinite\\ngo analyze\\n';"
               " sleep 1.5; printf 'ping\\n'; sleep 0.5; printf 'stop\\n'; sleep 0.3; } | '" KORVEL_ENGINE_BINARY
               "' hub\n";
    }
    FILE* pipe = popen(("sh '" + script + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    std::remove(script.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    const std::size_t pong = output.find("\npong\n");
    const std::size_t done = output.find("\ndone move=");
    ASSERT_NE(pong, std::string::npos) << output;
    ASSERT_NE(done, std::string::npos) << output;
    EXPECT_LT(pong, done);
    EXPECT_NE(output.find("\ninfo depth="), std::string::npos);
}
