// Two games in one process, each a GameFlow on a thread of its own with its
// own view, played at once ply by ply: neither may see anything of the other.
#include <algorithm>
#include <barrier>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/move.h"
#include "files/gamefile.h"
#include "files/recovery.h"
#include "flow_fixture.h"
#include "notation/gamecheck.h"
#include "search/sort.h"

namespace korvel::test {
namespace {

constexpr int Plies = 24;

// The computer plays one side at a small depth; the player always takes the
// first or the last of its legal moves, so that each game is known by its
// own moves alone.
struct Player {
    std::uint8_t computerSide;
    bool takesFirst;
};

// What one game left behind once played, read on its own thread.
struct PlayedGame {
    GameFile record;
    std::vector<std::string> lines;  // the view's move list
    std::string shown;               // the position shown at the end
    std::string kvg;                 // the record under its settings
    std::int32_t whiteClock = 0;
    std::int32_t blackClock = 0;
    bool searchesEnded = true;
};

void PlayOneGame(const Player& player, const GameFolders& folders, std::barrier<>& plyDone, PlayedGame& played) {
    ShownGame view;
    GameFlow game(view, folders);
    view.flow = &game;
    game.NewGame(ComputerPlays(player.computerSide));
    for (int ply = 0; ply < Plies; ++ply) {
        // Both games take their ply together; one that has ended still
        // keeps the pace.
        plyDone.arrive_and_wait();
        if (game.Finished()) continue;
        if (game.ComputerToMove()) {
            EXPECT_TRUE(game.StartComputerMove());
            played.searchesEnded = view.RunTasksUntil([&] { return !game.Thinking(); }) && played.searchesEnded;
        } else {
            const std::span<const Move> legal = game.LegalMoves();
            game.ApplyMove(player.takesFirst ? legal.front() : legal.back());
        }
    }
    played.record = RecordedGame(game.Record());
    played.lines = view.lines;
    played.shown = PositionToString(game.Shown());
    played.kvg = KvgText(game.SavedGame());
    played.whiteClock = game.Clocks().White();
    played.blackClock = game.Clocks().Black();
    // The flow goes without ending the program: its recovery file stays.
}

// The record is a legal game from the start, the player's plies are the
// player's choices, and the view showed every ply of it.
void ExpectGameOf(const Player& player, const PlayedGame& played) {
    EXPECT_TRUE(played.searchesEnded);
    ASSERT_EQ(played.record.StartPosition, InitialPosition);
    ASSERT_EQ(played.lines.size(), played.record.Moves.size() + 1);
    Position board;
    SetPosition(board, played.record.StartPosition);
    const auto moves = std::make_unique<MoveStack>();
    int playerPlies = 0;
    for (std::size_t k = 0; k < played.record.Moves.size(); ++k) {
        const Move& m = played.record.Moves[k];
        GenerateMoves(board, *moves, 0);
        const int count = moves->MoveListEnd[0];
        bool legal = false;
        for (int i = 1; i <= count; ++i) legal = legal || MoveToLongText(moves->MoveList[i]) == MoveToLongText(m);
        EXPECT_TRUE(legal) << "ply " << k + 1 << ": " << MoveToLongText(m);
        if (board.SideToMove != player.computerSide) {
            ++playerPlies;
            const Move& chosen = player.takesFirst ? moves->MoveList[1] : moves->MoveList[count];
            EXPECT_EQ(MoveToLongText(m), MoveToLongText(chosen)) << "ply " << k + 1 << " is the player's";
        }
        EXPECT_EQ(played.lines[k + 1], MoveListLine(static_cast<std::int32_t>(k + 1), m));
        MakeMove(board, m);
    }
    EXPECT_GE(playerPlies, 2);
    EXPECT_EQ(played.shown, PositionToString(board));

    const GameFileRead kvg = ReadKvg(played.kvg);
    ASSERT_TRUE(kvg.Ok) << kvg.Problem;
    EXPECT_EQ(kvg.Game.ComputerSide, player.computerSide);
    EXPECT_EQ(FinalPosition(kvg.Game), played.shown);
}

TEST_F(Flow, TwoGamesPlayedAtOnceOnTwoThreadsKeepTheirOwnRecords) {
    const Player players[2] = {{1, true}, {0, false}};
    PlayedGame played[2];
    std::barrier plyDone(2);
    {
        // Both keep their games in the same folder, as two windows of one
        // program would.
        std::jthread first(PlayOneGame, std::cref(players[0]), std::cref(game_.Folders()), std::ref(plyDone),
                           std::ref(played[0]));
        std::jthread second(PlayOneGame, std::cref(players[1]), std::cref(game_.Folders()), std::ref(plyDone),
                            std::ref(played[1]));
    }
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ExpectGameOf(players[k], played[k]);
    }
    EXPECT_NE(played[0].kvg, played[1].kvg);

    // Each kept a recovery file of its own, holding its own game.
    std::vector<std::string> texts;
    for (const std::string& name : RecoveryFiles()) {
        if (!name.ends_with(".kvg")) continue;
        std::ifstream in(folder_ / "games" / name, std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> expected;
    for (const PlayedGame& game : played) expected.push_back(RecoveryText(game.kvg, game.whiteClock, game.blackClock));
    std::sort(texts.begin(), texts.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
}

}  // namespace
}  // namespace korvel::test
