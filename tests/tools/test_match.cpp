// Match games end by the rules of the game, and a schedule plays every
// opening with both colours.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "engine/keys.h"
#include "engine/position.h"
#include "engine/move.h"
#include "match/match.h"
#include "match/matchcommand.h"
#include "text/io.h"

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
    EXPECT_EQ(lost.Result, (tresult{GameEnd::WhiteWins, EndReason::NoMove}));
    EXPECT_TRUE(lost.Moves.empty());

    // A king each: drawn by a rule with the rules on, by the limit without.
    const std::string kings = WithPieces({{25, 'W'}, {6, 'B'}}, 'w');
    const MatchGame ruled = PlayMatchGame(kings, a, b, {});
    EXPECT_EQ(ruled.Result.End, GameEnd::Draw);
    EXPECT_TRUE(IsRuleReason(ruled.Result.Reason)) << EndReasonName(ruled.Result.Reason);
    EXPECT_LE(ruled.Moves.size(), 30u);
    const MatchGame limited = PlayMatchGame(kings, a, b, {.DrawRules = false, .MaxPlies = 40});
    EXPECT_EQ(limited.Result, (tresult{GameEnd::Draw, EndReason::None}));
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
        for (const tmove& m : game.Moves) moves.push_back(MoveToLongText(m));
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

int RunQuietMatch(std::vector<std::string_view> args) {
    for (std::string_view arg : {"--depth", "3", "--max-plies", "24", "--book", KORVEL_DATA_DIR "/fly.dat"})
        args.push_back(arg);
    testing::internal::CaptureStdout();
    try {
        const int status = RunMatchCommand(args, "korvel-engine");
        testing::internal::GetCapturedStdout();
        return status;
    } catch (...) {
        testing::internal::GetCapturedStdout();
        throw;
    }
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
