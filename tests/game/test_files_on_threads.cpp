// Games read and written on several threads at once, as the match tool
// writes the games its threads play. A reader or writer that walked its game
// on a board shared with another thread would read the other's positions:
// ThreadSanitizer names the race, and without it the texts come out wrong or
// a read fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "files/gamefile.h"
#include "files/record.h"
#include "game/draws.h"
#include "notation/pdn.h"
#include "notation/pdngames.h"
#include "review/review.h"

using namespace korvel;

namespace {

constexpr int Threads = 4;
constexpr int RoundTrips = 200;

// A game of random legal moves from start, made on a position of its own.
GameFile RandomGame(std::uint32_t seed, const char* start, int maxPlies) {
    std::mt19937 random(seed);
    GameFile game;
    game.StartPosition = start;
    Position position;
    SetPosition(position, start);
    const auto moves = std::make_unique<MoveStack>();
    for (int ply = 0; ply < maxPlies; ++ply) {
        GenerateLegal(position, *moves, 0);
        const int count = moves->MoveListEnd[0];
        if (count == 0) break;
        const Move m = moves->MoveList[1 + std::uniform_int_distribution<int>(0, count - 1)(random)];
        game.Moves.push_back(m);
        MakeMove(position, m);
    }
    return game;
}

// Captures between the same two squares that take other pieces: the writer
// names their landings.
constexpr const char* WrittenRoutes[] = {
    "[FEN \"W:W18:B6,14,15,16\"]\n1. d4xd8xh4 *\n",
    "[FEN \"W:W19:B7,8,15,23\"]\n1. f4xd6xf8xh6xd2 *\n",
};

// An analysed game as the review writes it: scores, a blunder and the
// better line, which both the review's reader and its writer replay.
constexpr const char* AnnotatedGame =
    "[GameType \"25\"]\n"
    "{[%eval 0.05]} 1. c3-d4 {[%eval 0.10]} f6-g5?? {[%eval 1.50]} (1... b6-a5 2. b2-c3 a7-b6) "
    "2. d4-c5 {[%eval 1.40]} b6xd4 {[%eval 1.45]} 3. e3xc5 {[%eval 1.50]} *\n";

// What one thread checks of one game: its texts, and the game they read as.
struct GameTexts {
    GameFile Game;
    std::string Pdn, Kvg, Annotated;
    GameOutcome Result;
};

PdnHeader Header() {
    PdnHeader header;
    header.White = "Player";
    header.Black = "Korvel";
    header.Event = "Threads";
    return header;
}

GameTexts TextsOf(const GameFile& game) {
    const PdnHeader header = Header();
    GameTexts texts;
    texts.Game = game;
    texts.Pdn = PdnText(game, header, game.Tags);
    const GameFileRead pdn = ReadPdn(texts.Pdn);
    if (!pdn.Ok || PdnText(pdn.Game, header, pdn.Game.Tags) != texts.Pdn) texts.Pdn += " (read back otherwise)";
    texts.Kvg = KvgText(game);
    const GameFileRead kvg = ReadKvg(texts.Kvg);
    if (!kvg.Ok || KvgText(kvg.Game) != texts.Kvg) texts.Kvg += " (read back otherwise)";
    texts.Annotated = AnnotatedPdnText(game, header, ReviewOfPdnGame(game));
    texts.Result = FinalResult(game);
    return texts;
}

TEST(FilesOnThreads, ReadersAndWritersOnSeveralThreadsWriteWhatOneThreadWrites) {
    DrawPieceKeys(20240501);
    std::vector<GameFile> games = {
        RandomGame(1, InitialPosition, 160),
        RandomGame(2, InitialPosition, 90),
        // Kings against men, Black first: long captures whose routes the
        // writer must name in full.
        RandomGame(3, "B.B.....bb.b..w...ww.W....w.W...b", 120),
        RandomGame(4, "....B.....b.b.....w.w.......W...w", 120),
    };
    for (const char* text : WrittenRoutes) {
        const GameFileRead read = ReadPdn(text);
        ASSERT_TRUE(read.Ok) << read.Problem;
        games.push_back(read.Game);
    }
    const GameFileRead annotated = ReadPdn(AnnotatedGame);
    ASSERT_TRUE(annotated.Ok) << annotated.Problem;
    games.push_back(annotated.Game);

    std::vector<GameTexts> expected;
    std::string allGames;
    for (const GameFile& game : games) {
        expected.push_back(TextsOf(game));
        allGames += expected.back().Pdn + "\r\n";
    }
    for (const GameTexts& texts : expected) {
        ASSERT_EQ(texts.Pdn.find("otherwise"), std::string::npos) << texts.Pdn;
        ASSERT_EQ(texts.Kvg.find("otherwise"), std::string::npos) << texts.Kvg;
    }
    ASSERT_NE(expected[4].Pdn.find("1. d4xb6xd8xh4"), std::string::npos) << expected[4].Pdn;
    ASSERT_NE(expected[5].Pdn.find("1. f4xd6xf8xh6xd2"), std::string::npos) << expected[5].Pdn;
    ASSERT_NE(expected.back().Annotated.find("(1... b6-a5 2. b2-c3 a7-b6)"), std::string::npos)
        << expected.back().Annotated;
    ASSERT_EQ(ReadPdnGames(allGames).size(), games.size());

    std::vector<int> wrong(Threads, 0);
    std::vector<std::string> firstWrong(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            for (int trip = 0; trip < RoundTrips; ++trip) {
                const GameTexts& want = expected[static_cast<std::size_t>(trip + t) % expected.size()];
                std::string problem;
                // A writer that finds a move not legal on its board throws.
                try {
                    const GameTexts got = TextsOf(want.Game);
                    if (got.Pdn != want.Pdn || got.Kvg != want.Kvg || got.Annotated != want.Annotated ||
                        !(got.Result == want.Result))
                        problem = got.Pdn;
                    if (trip % 50 == t) {
                        const std::vector<GameFileRead> reads = ReadPdnGames(allGames);
                        if (reads.size() != expected.size()) problem = "a game of the file is missing";
                        for (std::size_t k = 0; k < reads.size() && k < expected.size(); ++k)
                            if (!reads[k].Ok || PdnText(reads[k].Game, Header(), reads[k].Game.Tags) != expected[k].Pdn)
                                problem =
                                    reads[k].Problem.empty() ? "a game of the file reads otherwise" : reads[k].Problem;
                    }
                } catch (const std::exception& error) {
                    problem = error.what();
                }
                if (!problem.empty() && wrong[t]++ == 0) firstWrong[t] = problem;
            }
        });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < Threads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t << ", first:\n" << firstWrong[t];
}

}  // namespace
