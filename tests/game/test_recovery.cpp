// No game is lost: the game in progress is on disk after every ply, a normal
// end removes it after the auto-save, and a start after a crash finds what
// ended programs left, while the files of running programs stay theirs.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "../file_size_limit.h"
#include "files/gamefile.h"
#include "files/recovery.h"
#include "flow_fixture.h"
#include "notation/codepage.h"

using namespace korvel;
using namespace korvel::test;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs body in a child process that is then killed as by kill -9, with no
// chance to end anything normally.
template <typename Body>
void RunAndKill(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

std::string Own(const char* suffix) { return ".recovery-" + std::to_string(::getpid()) + suffix; }

class Recovery : public Flow {
protected:
    std::string Root() const { return folder_.string(); }
    fs::path Games() const { return folder_ / "games"; }
    std::string RecoveryText() const { return ReadFile(Games() / Own(".kvg")); }
    // What the recovery file holds: the record under the settings, then
    // both clocks.
    std::string RecordText() const {
        return korvel::RecoveryText(KvgText(game_.SavedGame()), game_.Clocks().White(), game_.Clocks().Black());
    }

    // Plays the first legal move, plies times.
    void PlayFirstMoves(int plies) {
        for (int ply = 0; ply < plies; ++ply) game_.ApplyMove(game_.LegalMoves()[0]);
    }
};

TEST_F(Recovery, TheGameIsOnDiskAfterEveryPlyUntilANormalEnd) {
    game_.NewGame(NobodyPlays());
    EXPECT_EQ(RecoveryFiles(), (std::vector<std::string>{Own(".kvg"), Own(".lock")}));
    EXPECT_EQ(RecoveryText(), RecordText());
    for (const char* ply : {"c3d4", "f6g5", "g3h4"}) {
        Play(ply);
        EXPECT_EQ(RecoveryText(), RecordText()) << ply;
    }
    game_.ShowRecordedPly(1);
    EXPECT_NE(RecoveryText().find("\r\n3\r\n"), std::string::npos) << "the whole record, whatever ply is shown";
    EXPECT_EQ(SavedGames(), 0u) << "the recovery file is no saved game";

    // A save that fails keeps the recovery file, so the next start finds
    // the game; one that succeeds removes it.
    EXPECT_THROW(game_.EndOfProgram((folder_ / "missing" / "folder").string()), IoError);
    EXPECT_EQ(RecoveryFiles().size(), 2u);
    EXPECT_EQ(game_.EndOfProgram(), (Games() / "autosave000.kvg").string());
    EXPECT_TRUE(RecoveryFiles().empty());
    EXPECT_TRUE(RescueAbandonedGames(Root()).empty());
}

// A games folder that cannot be written to does not stop the game; the
// player is told once, not at every move, and again only after it worked.
TEST_F(Recovery, AWriteThatFailsIsToldOnceAndPlayGoesOn) {
    fs::remove_all(Games());
    std::ofstream(Games()) << "a file where the folder belongs";
    game_.NewGame(NobodyPlays());
    Play("c3d4");
    Play("f6g5");
    EXPECT_EQ(game_.Record().Ply(), 2);
    EXPECT_EQ(view_.recoveryProblems, std::vector<std::string>{Games().string() + " is not a folder"});

    fs::remove(Games());
    Play("g3h4");
    EXPECT_EQ(RecoveryText(), RecordText()) << "kept again once it can be";
    EXPECT_EQ(view_.recoveryProblems.size(), 1u);
}

// kill -9 at any ply: the next start gets the game back at its last ply, kept
// as a numbered auto-save before it is offered. A game without a ply has
// nothing to give back.
TEST_F(Recovery, AGameKilledAtAnyPlyComesBackAtItsLastPly) {
    for (int plies : {0, 1, 6, 15}) {
        SCOPED_TRACE(plies);
        fs::remove_all(Games());
        RunAndKill([&] {
            // A program that has just started.
            ShownGame view;
            GameFlow started(view, game_.Folders());
            view.flow = &started;
            started.NewGame(NobodyPlays());
            for (int ply = 0; ply < plies; ++ply) started.ApplyMove(started.LegalMoves()[0]);
        });
        const std::vector<RecoveredGame> found = RescueAbandonedGames(Root());
        EXPECT_TRUE(RecoveryFiles().empty()) << "taken away once kept";
        if (plies == 0) {
            EXPECT_TRUE(found.empty());
            EXPECT_EQ(SavedGames(), 0u);
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].savedAs, (Games() / "autosave000.kvg").string());
        ASSERT_TRUE(found[0].read.Ok) << found[0].read.Problem;
        EXPECT_EQ(ReadFile(found[0].savedAs), KvgText(found[0].read.Game));

        game_.OpenGame(found[0].read.Game);
        const std::string back = PositionToString(game_.Shown());
        game_.NewGame(NobodyPlays());
        PlayFirstMoves(plies);
        EXPECT_EQ(back, PositionToString(game_.Shown())) << "the position of the last ply";
        EXPECT_EQ(game_.Settings().PlayerName, "Юзер");
        game_.EndOfProgram();
    }
}

TEST_F(Recovery, TwoProgramsEachKeepTheirOwnAndOnlyTheEndedOnesIsTaken) {
    game_.NewGame(NobodyPlays());
    Play("c3d4");
    RunAndKill([this] {
        ShownGame view;
        GameFlow other(view, game_.Folders());
        view.flow = &other;
        other.NewGame(NobodyPlays());
        other.ApplyMove(other.LegalMoves()[6]);  // g3h4
    });
    EXPECT_EQ(RecoveryFiles().size(), 4u) << "a file and a lock for each";

    const std::vector<RecoveredGame> found = RescueAbandonedGames(Root());
    ASSERT_EQ(found.size(), 1u);
    ASSERT_TRUE(found[0].read.Ok);
    ASSERT_EQ(found[0].read.Game.Moves.size(), 1u);
    EXPECT_EQ(MoveToLongText(found[0].read.Game.Moves[0]), "g3h4");
    EXPECT_EQ(RecoveryFiles(), (std::vector<std::string>{Own(".kvg"), Own(".lock")}));
    EXPECT_EQ(RecoveryText(), RecordText()) << "the running program's game is its own";
}

// Left files seen from the text layer: what a start keeps, removes, or must
// leave to the program that is still running.
TEST_F(Recovery, AStartTakesOnlyWhatEndedProgramsLeft) {
    fs::create_directories(Games());
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(Games() / name, std::ios::binary) << text;
    };
    const std::string settings = std::string("\r\n") + InitialPosition + "\r\nb\r\n1\r\n1\r\n5\r\n99\r\n1\r\n";
    const std::string empty = "Korvel v 1.04" + settings + "0\r\n";
    const std::string onePly = "Korvel v 1.04" + settings + "1\r\nc3d4\r\n";

    write(".recovery-1-old.kvg", onePly);
    write(".recovery-1-new.kvg", onePly + "not a game\r\n");
    fs::last_write_time(Games() / ".recovery-1-old.kvg", fs::file_time_type::clock::now() - std::chrono::hours(1));
    write(".recovery-1-empty.kvg", empty);
    write(".recovery-1-gone.lock", "");
    {
        RecoveryFile running;
        running.Write(Root(), onePly);

        const std::vector<RecoveredGame> found = RescueAbandonedGames(Root());
        ASSERT_EQ(found.size(), 2u);
        EXPECT_FALSE(found[0].read.Ok) << "the newest first; kept even though it is no game";
        EXPECT_TRUE(found[1].read.Ok);
        EXPECT_EQ(SavedGames(), 2u) << "the game without a ply is not kept";
        EXPECT_EQ(RecoveryFiles(), (std::vector<std::string>{Own(".kvg"), Own(".lock")}));
    }
    // That program ended without removing its file. A later one with the
    // same process id keeps the game left under the name before taking it.
    RecoveryFile later;
    later.Write(Root(), empty);
    EXPECT_EQ(SavedGames(), 3u);
    EXPECT_EQ(ReadFile(Games() / "autosave002.kvg"), onePly);
    EXPECT_EQ(RecoveryText(), empty);
}

}  // namespace

namespace {

const std::string OnePly =
    "Korvel v 1.04\r\n" + std::string(InitialPosition) + "\r\nb\r\n1\r\n1\r\n5\r\n99\r\n1\r\n1\r\nc3d4\r\n";

// Symbolic links at the recovery files' names once left a lock file behind
// for every name tried, for ever; and a real recovery file whose lock was a
// link was never offered.
TEST_F(Recovery, LinksAtTheNamesLeaveNoLockBehindAndHideNoGame) {
    fs::create_directories(Games());
    const fs::path nowhere = folder_ / "nowhere";
    for (const std::string& id : {std::to_string(::getpid()), std::to_string(::getpid()) + "-1", std::string("77")})
        fs::create_symlink(nowhere, Games() / (".recovery-" + id + ".kvg"));
    std::ofstream(Games() / ".recovery-55.kvg", std::ios::binary) << OnePly;
    fs::create_symlink(nowhere, Games() / ".recovery-55.lock");

    game_.NewGame(NobodyPlays());
    std::size_t locks = 0;
    for (const std::string& name : RecoveryFiles())
        locks += name.ends_with(".lock") && !fs::is_symlink(Games() / name) ? 1 : 0;
    EXPECT_EQ(locks, 1u) << "the running program's own; none for the names it passed by";
    const std::vector<RecoveredGame> found = RescueAbandonedGames(Root());
    ASSERT_EQ(found.size(), 1u) << "the game whose lock was a link";
    ASSERT_TRUE(found[0].read.Ok) << found[0].read.Problem;
    EXPECT_EQ(ReadFile(found[0].savedAs), OnePly);
    EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere))) << "no link was followed";

    const std::string own = ".recovery-" + std::to_string(::getpid()) + "-2";
    // Listed in name order, which depends on this process's id.
    std::vector<std::string> expected{".recovery-" + std::to_string(::getpid()) + "-1.kvg", own + ".kvg", own + ".lock",
                                      ".recovery-" + std::to_string(::getpid()) + ".kvg", ".recovery-77.kvg"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(RecoveryFiles(), expected) << "the links stay, and only the running program's lock";
    for (const std::string& name : RecoveryFiles())
        if (name.ends_with(".kvg") && name != own + ".kvg") {
            EXPECT_TRUE(fs::is_symlink(Games() / name)) << name;
        }
    game_.EndOfProgram();
    EXPECT_EQ(RecoveryFiles().size(), 3u) << "the three links, no lock";
}

// Killed while the player is asked, the program leaves the game where it
// was: the next start offers it again. Held, it is no other program's.
TEST_F(Recovery, AnOfferedGameStaysOfferedUntilItIsKept) {
    fs::create_directories(Games());
    std::ofstream(Games() / ".recovery-66.kvg", std::ios::binary) << OnePly;
    RunAndKill([&] {
        std::vector<AbandonedGame> asking = FindAbandonedGames(Root());
        if (asking.size() != 1) ::_exit(1);
    });
    EXPECT_EQ(SavedGames(), 0u) << "nothing kept twice";

    std::vector<AbandonedGame> offered = FindAbandonedGames(Root());
    ASSERT_EQ(offered.size(), 1u);
    ASSERT_TRUE(offered[0].game.read.Ok);
    const pid_t other = ::fork();
    if (other == 0) ::_exit(FindAbandonedGames(Root()).empty() ? 0 : 1);
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second program does not take it meanwhile";

    EXPECT_EQ(offered[0].Keep(), (Games() / "autosave000.kvg").string());
    EXPECT_TRUE(RecoveryFiles().empty());
    EXPECT_TRUE(FindAbandonedGames(Root()).empty());
}

// The recovery file keeps both clocks and the settings: the game comes back
// with the time it had, not the full time. An older recovery file without
// clocks still reads.
TEST_F(Recovery, TheClocksAndSettingsComeBackWithTheGame) {
    GameSettings timed = NobodyPlays();
    timed.Control = ClockControl::Time;
    timed.TimeMinutes = 3;
    RunAndKill([&] {
        game_.NewGame(timed);
        Play("c3d4");
        Advance(7000);
        game_.ClockTick();
        Play("f6g5");
        Advance(2000);
        Play("g3h4");
    });
    std::vector<AbandonedGame> found = FindAbandonedGames(Root());
    ASSERT_EQ(found.size(), 1u);
    const RecoveredGame& recovered = found[0].game;
    ASSERT_TRUE(recovered.read.Ok);
    ASSERT_TRUE(recovered.hasClocks);
    EXPECT_EQ(recovered.whiteClock, 178000);
    EXPECT_EQ(recovered.blackClock, 173000);
    const std::string savedAs = found[0].Keep();
    EXPECT_EQ(ReadFile(savedAs).find("Clocks"), std::string::npos) << "an auto-save is a plain .kvg file";

    game_.OpenRecoveredGame(recovered, true);
    EXPECT_EQ(game_.Clocks().White(), 178000);
    EXPECT_EQ(game_.Clocks().Black(), 173000);
    EXPECT_EQ(ControlModeByte(game_.Settings().Control), 1);
    EXPECT_EQ(game_.Settings().TimeMinutes, 3);
    EXPECT_EQ(ComputerSideByte(game_.Settings().Computer), 2);
    EXPECT_EQ(game_.Record().Length(), 3);
    EXPECT_EQ(RecoveryText(), RecordText()) << "and it is kept with them again";
    game_.EndOfProgram();
    EXPECT_EQ(SavedGames(), 1u) << "opened from its auto-save, not saved again";

    const RecoveredGame old = ReadRecoveryText(OnePly);
    EXPECT_TRUE(old.read.Ok);
    EXPECT_FALSE(old.hasClocks);

    // Black to move with no time left: the game comes back lost on time,
    // not with a free move.
    RecoveredGame flagged = recovered;
    flagged.blackClock = -300;
    game_.OpenRecoveredGame(flagged, true);
    EXPECT_EQ(view_.openedEnds, (std::vector<GameOutcome>{{GameEnd::WhiteWins, EndReason::OutOfTime}}));
}

// A disk that fills during play keeps the last whole recovery file, not a
// shorter or broken one; the player is told once.
TEST_F(Recovery, AFullDiskKeepsTheLastWholeRecoveryFile) {
    game_.NewGame(NobodyPlays());
    Play("c3d4");
    Play("f6g5");
    const std::string twoPlies = RecoveryText();
    {
        const FileSizeLimit limit(64);
        Play("g3h4");
        Play("g7f6");
    }
    EXPECT_EQ(view_.recoveryProblems, std::vector<std::string>{"Disk full"});
    EXPECT_EQ(RecoveryText(), twoPlies);
    EXPECT_TRUE(ReadRecoveryText(RecoveryText()).read.Ok);
    EXPECT_EQ(RecoveryFiles().size(), 2u) << "no temporary file stays";
}

// While the box about a failed write is open, the computer may move and the
// write fail again: one box, not a stack of them.
TEST_F(Recovery, AFailureIsToldOnceEvenWhileItIsBeingTold) {
    class PlayingOn : public ShownGame {
    public:
        GameFlow* playing = nullptr;
        void RecoveryFailed(const std::string& problem) override {
            ShownGame::RecoveryFailed(problem);
            if (playing->Record().Length() < 3) playing->ApplyMove(playing->LegalMoves()[0]);
        }
    };
    fs::remove_all(Games());
    std::ofstream(Games()) << "a file where the folder belongs";
    PlayingOn view;
    GameFlow flow(view, game_.Folders());
    view.flow = &flow;
    view.playing = &flow;
    flow.NewGame(NobodyPlays());
    flow.ApplyMove(flow.LegalMoves()[0]);
    EXPECT_EQ(view.recoveryProblems.size(), 1u);
}

}  // namespace
