// Match games end by the rules of the game, and a schedule plays every
// opening with both colours.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "match/match.h"
#include "match/matchcommand.h"
#include "notation/io.h"

#include "../file_size_limit.h"

using namespace korvel;
using namespace korvel::match;

namespace {

EngineSetup Quick(const char* name) {
    EngineSetup setup;
    setup.Name = name;
    setup.Options.MaxDepth = 99;
    setup.Options.MaxNodes = 2000;
    setup.HashMB = 1;
    return setup;
}

std::string WithPieces(std::initializer_list<std::pair<int, char>> pieces, char side) {
    std::string position(32, '.');
    for (const auto& [index, piece] : pieces) position[index] = piece;
    return position + side;
}

}  // namespace

TEST(Match, GamesEndByNoMoveByTheDrawRulesOrAtThePlyLimit) {
    InitPieceKeys();
    const EngineSetup a = Quick("a");
    const EngineSetup b = Quick("b");
    // Black to move with no piece: lost before a move is made.
    const MatchGame lost = PlayMatchGame(WithPieces({{21, 'w'}}, 'b'), a, b, {});
    EXPECT_EQ(lost.Result, (GameOutcome{GameEnd::WhiteWins, EndReason::NoMove}));
    EXPECT_TRUE(lost.Moves.empty());

    // A king each: drawn by a rule with the rules on, by the limit without.
    const std::string kings = WithPieces({{25, 'W'}, {6, 'B'}}, 'w');
    const MatchGame ruled = PlayMatchGame(kings, a, b, {});
    EXPECT_EQ(ruled.Result.End, GameEnd::Draw);
    EXPECT_TRUE(IsRuleReason(ruled.Result.Reason)) << EndReasonName(ruled.Result.Reason);
    EXPECT_LE(ruled.Moves.size(), 30u);
    const MatchGame limited = PlayMatchGame(kings, a, b, {.DrawRules = false, .MaxPlies = 40});
    EXPECT_EQ(limited.Result, (GameOutcome{GameEnd::Draw, EndReason::None}));
    EXPECT_EQ(limited.Moves.size(), 40u);
    EXPECT_DOUBLE_EQ(FirstSidePoints(limited), 0.5);
}

TEST(Match, EveryOpeningIsPlayedWithBothColoursOnSeveralThreads) {
    InitPieceKeys();
    MatchSchedule schedule;
    schedule.First = Quick("first");
    schedule.Second = Quick("second");
    schedule.Rules.MaxPlies = 20;
    schedule.Openings = {InitialPosition, "bbbbbbbbbbb.b.......wwwwwwwwwwwwb"};
    schedule.Games = 7;  // rounded up to whole pairs
    schedule.Concurrency = 2;
    std::mutex lock;
    std::vector<MatchGame> games;
    const MatchTally tally = RunMatch(schedule, [&](const MatchGame& game) {
        const std::lock_guard<std::mutex> guard(lock);
        games.push_back(game);
    });
    ASSERT_EQ(games.size(), 8u);
    EXPECT_EQ(tally.Games(), 8);
    std::set<std::pair<int, bool>> played;
    for (const MatchGame& game : games) {
        EXPECT_EQ(game.Opening, (game.Number - 1) / 2 % 2);
        EXPECT_EQ(game.FirstIsWhite, game.Number % 2 == 1);
        EXPECT_EQ(game.Start, schedule.Openings[game.Opening]);
        played.insert({game.Number, game.FirstIsWhite});
    }
    EXPECT_EQ(played.size(), 8u);
    // The same searches from the same position play the same game: a pair's
    // two games mirror each other's points.
    double points = 0;
    for (const MatchGame& game : games) points += FirstSidePoints(game);
    EXPECT_DOUBLE_EQ(points, 4.0);
}

// A level's luck comes from the game's number: the same opening played
// again at a level is another game, where full strength repeats itself.
TEST(Match, ALevelPlaysADifferentGameFromTheSameOpening) {
    InitPieceKeys();
    MatchSchedule schedule;
    schedule.First = Quick("first");
    schedule.Second = Quick("second");
    schedule.First.Options.Level = 1;
    schedule.Second.Options.Level = 1;
    schedule.Rules.MaxPlies = 30;
    schedule.Openings = {InitialPosition};
    schedule.Games = 6;
    std::set<std::vector<std::string>> distinct;
    RunMatch(schedule, [&](const MatchGame& game) {
        std::vector<std::string> moves;
        for (const Move& m : game.Moves) moves.push_back(MoveToLongText(m));
        distinct.insert(moves);
    });
    EXPECT_GE(distinct.size(), 4u);
}

TEST(Match, ALevelOutsideTheLadderIsRefused) {
    for (const char* side : {"level=11", "level=", "level=strong"}) {
        try {
            RunMatchCommand({"match", "--first", side}, "korvel-engine");
            ADD_FAILURE() << side;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("level"), std::string::npos) << error.what();
        }
    }
}

TEST(Match, APartLeftOutMustBeNamedRight) {
    for (const char* side : {"without=", "without=reductions+", "without=lmr", "without=probcut+nullmove"}) {
        try {
            RunMatchCommand({"match", "--first", side}, "korvel-engine");
            ADD_FAILURE() << side;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("without"), std::string::npos) << error.what();
        }
    }
}

namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a match from the source tree's book; what it prints goes to printed.
int RunMatchFromBook(std::vector<std::string_view> args, std::string* printed = nullptr) {
    args.push_back("--book");
    args.push_back(KORVEL_DATA_DIR "/fly.dat");
    testing::internal::CaptureStdout();
    try {
        const int status = RunMatchCommand(args, "korvel-engine");
        const std::string out = testing::internal::GetCapturedStdout();
        if (printed) *printed = out;
        return status;
    } catch (...) {
        testing::internal::GetCapturedStdout();
        throw;
    }
}

int RunQuietMatch(std::vector<std::string_view> args, std::string* printed = nullptr) {
    for (std::string_view arg : {"--depth", "3", "--max-plies", "24"}) args.push_back(arg);
    return RunMatchFromBook(args, printed);
}

// The message of the std::invalid_argument the match is refused with; empty
// when it is not refused.
std::string RefusalOf(std::vector<std::string_view> args) {
    try {
        RunQuietMatch(args);
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "";
}

// Where the game of index (from 0) begins in a match's PDN file.
std::size_t GameStart(const std::string& text, int index) {
    std::size_t at = 0;
    for (int k = 0; k <= index; ++k) {
        at = text.find("[Event ", k == 0 ? 0 : at + 1);
        if (at == std::string::npos) return text.size();
    }
    return at;
}

}  // namespace

// A match cut short goes on from its file: the games in it are not played
// again, the rest are the games a whole run would have played, and a file of
// another match is refused rather than added to.
TEST(Match, AResumedMatchPlaysTheGamesItsFileLacks) {
    const std::string stem = testing::TempDir() + "korvel_resume_" + std::to_string(::getpid());
    const std::string whole = stem + "_whole.pdn", cut = stem + "_cut.pdn";
    ASSERT_EQ(RunQuietMatch({"match", "--games", "6", "--pdn", whole}), 0);
    ASSERT_EQ(RunQuietMatch({"match", "--games", "2", "--pdn", cut}), 0);
    const std::string firstTwo = FileText(cut);

    EXPECT_THROW(RunQuietMatch({"match", "--games", "6", "--pdn", cut}), std::invalid_argument);
    ASSERT_EQ(RunQuietMatch({"match", "--games", "6", "--pdn", cut, "--resume"}), 0);
    EXPECT_EQ(FileText(cut).substr(0, firstTwo.size()), firstTwo);
    EXPECT_EQ(FileText(cut), FileText(whole));
    ASSERT_EQ(RunQuietMatch({"match", "--games", "6", "--pdn", cut, "--resume"}), 0);
    EXPECT_EQ(FileText(cut), FileText(whole)) << "a finished match plays nothing more";

    for (std::vector<std::string_view> other : {
             std::vector<std::string_view>{"--first", "name=other"},  // other players
             std::vector<std::string_view>{"--games", "4"},           // rounds beyond the schedule
         }) {
        std::vector<std::string_view> args{"match", "--games", "6", "--pdn", cut, "--resume"};
        args.insert(args.end(), other.begin(), other.end());
        try {
            RunQuietMatch(args);
            ADD_FAILURE() << other[1];
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("game"), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(FileText(cut), FileText(whole)) << "a refused resumption leaves the file alone";
    EXPECT_THROW(RunQuietMatch({"match", "--resume"}), std::invalid_argument);
    std::remove(whole.c_str());
    std::remove(cut.c_str());
}

// A match file is added to by one run at a time, and only where it holds
// whole games: a missing file, a file another run is writing, a game cut
// off before its result (which a new game would be glued onto) are
// refused, each leaving the file as it was.
TEST(Match, AResumedMatchRefusesAFileItCannotGoOnWith) {
    const std::string stem = testing::TempDir() + "korvel_refused_" + std::to_string(::getpid());
    const std::string whole = stem + "_whole.pdn", file = stem + ".pdn";
    ASSERT_EQ(RunQuietMatch({"match", "--games", "6", "--pdn", whole}), 0);
    const std::string wholeText = FileText(whole);
    const std::size_t third = GameStart(wholeText, 2), fourth = GameStart(wholeText, 3);
    // Cut between two moves of the third game's movetext.
    const std::size_t cut = wholeText.rfind(' ', wholeText.rfind(". ", fourth));
    ASSERT_GT(cut, third);
    struct Case {
        const char* what;
        std::string text;  // the file's; none when empty
        bool locked;
        const char* error;
    };
    const Case cases[] = {
        {"missing", "", false, "does not exist"},
        {"locked", wholeText.substr(0, third), true, "another match is writing"},
        {"cut at its end", wholeText.substr(0, cut), false, "game 3 of the file (round 3) stops without its result"},
        {"cut and glued", wholeText.substr(0, cut) + wholeText.substr(fourth), false,
         "game 3 of the file (round 3) stops without its result"},
    };
    for (const Case& c : cases) {
        std::remove(file.c_str());
        if (!c.text.empty()) std::ofstream(file, std::ios::binary) << c.text;
        const int holder = c.locked ? ::open(file.c_str(), O_RDONLY) : -1;
        if (c.locked) {
            ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        }
        const std::string refusal = RefusalOf({"match", "--games", "6", "--pdn", file, "--resume"});
        EXPECT_NE(refusal.find(c.error), std::string::npos) << c.what << ": " << refusal;
        if (holder >= 0) ::close(holder);
        if (c.text.empty())
            EXPECT_FALSE(std::ifstream(file).good()) << c.what;
        else
            EXPECT_EQ(FileText(file), c.text) << c.what;
    }

    EXPECT_NE(RefusalOf({"match", "--games", "2", "--pdn", ""}).find("--pdn needs a file name"), std::string::npos);

    // A new match takes only a free name: a dangling link is no free name,
    // and its target is not made.
    std::remove(file.c_str());
    const std::string target = stem + "_target.pdn";
    ASSERT_EQ(::symlink(target.c_str(), file.c_str()), 0);
    EXPECT_NE(RefusalOf({"match", "--games", "2", "--pdn", file}).find("exists already"), std::string::npos);
    EXPECT_FALSE(std::ifstream(target).good());
    std::remove(file.c_str());
    std::remove(whole.c_str());
}

// Games added to a file whose last line has no line end start on a line
// of their own, as in the file of a whole run.
TEST(Match, AResumedGameStartsOnALineOfItsOwn) {
    const std::string stem = testing::TempDir() + "korvel_lines_" + std::to_string(::getpid());
    const std::string whole = stem + "_whole.pdn", file = stem + ".pdn";
    ASSERT_EQ(RunQuietMatch({"match", "--games", "4", "--pdn", whole}), 0);
    const std::string wholeText = FileText(whole);
    std::string firstTwo = wholeText.substr(0, GameStart(wholeText, 2));
    while (firstTwo.back() == '\n' || firstTwo.back() == '\r') firstTwo.pop_back();
    std::ofstream(file, std::ios::binary) << firstTwo;
    ASSERT_EQ(RunQuietMatch({"match", "--games", "4", "--pdn", file, "--resume"}), 0);
    EXPECT_EQ(FileText(file), wholeText);
    std::remove(file.c_str());
    std::remove(whole.c_str());
}

// A game that cannot be written (a full disk) stops the match at once with
// a failure: the file keeps the games before it whole, and --resume plays
// the rest, so that no game is lost.
TEST(Match, AGameThatCannotBeWrittenStopsTheMatch) {
    const std::string stem = testing::TempDir() + "korvel_full_" + std::to_string(::getpid());
    const std::string whole = stem + "_whole.pdn", file = stem + ".pdn";
    ASSERT_EQ(RunQuietMatch({"match", "--games", "6", "--pdn", whole}), 0);
    const std::string wholeText = FileText(whole);
    const std::size_t third = GameStart(wholeText, 2);
    int status = 0;
    std::string printed;
    {
        const test::FileSizeLimit limit(third + 40);  // the disk fills in the third game
        status = RunQuietMatch({"match", "--games", "6", "--pdn", file}, &printed);
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(FileText(file), wholeText.substr(0, third));
    EXPECT_EQ(printed.find("game 4/6"), std::string::npos) << printed;
    ASSERT_EQ(RunQuietMatch({"match", "--games", "6", "--pdn", file, "--resume"}), 0);
    EXPECT_EQ(FileText(file), wholeText);
    std::remove(file.c_str());
    std::remove(whole.c_str());
}

// A move has one limit: two kinds given together, for the match or in one
// side's list, are refused, where a side's own limit still replaces the
// match's.
TEST(Match, AMoveHasOneKindOfLimit) {
    for (const std::vector<std::string_view>& limits : {
             std::vector<std::string_view>{"--movetime", "10", "--nodes", "10"},
             std::vector<std::string_view>{"--time", "5", "--depth", "2"},
             std::vector<std::string_view>{"--first", "time=5,nodes=10"},
             std::vector<std::string_view>{"--second", "depth=2,movetime=5"},
         }) {
        std::vector<std::string_view> args{"match", "--games", "2", "--max-plies", "2"};
        args.insert(args.end(), limits.begin(), limits.end());
        try {
            RunMatchFromBook(args);
            ADD_FAILURE() << limits[0] << " " << limits[1];
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("one limit a move"), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(RunMatchFromBook({"match", "--games", "2", "--max-plies", "2", "--depth", "99", "--first", "nodes=200",
                                "--second", "depth=1"}),
              0);
}
