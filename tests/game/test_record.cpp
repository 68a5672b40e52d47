// The game record and the game files, without any window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../test_board.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "files/gamefile.h"
#include "files/record.h"
#include "files/record_opening.h"
#include "notation/io.h"
#include "search/hash.h"
#include "search/sort.h"

using namespace korvel;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        DrawPieceKeys(1);
        SetStartPosition();
        record_.Start(PositionToString(), 300000, 300000);
        folder_ = fs::temp_directory_path() / ("korvel-record-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Plays the legal move with this long text and records it.
    void Play(const std::string& longText, std::int32_t blackClock = 0, std::int32_t whiteClock = 0) {
        GenerateMoves(0);
        for (int i = 1; i <= MoveListEnd[0]; ++i) {
            if (MoveToLongText(MoveList[i]) != longText) continue;
            const Move m = MoveList[i];
            MakeMove(m);
            record_.RecordPly(m, PositionToString(), blackClock, whiteClock);
            return;
        }
        FAIL() << "no legal move " << longText;
    }

    // The .kvg text of the record under the settings the game starts with:
    // the computer Black, five minutes a side.
    std::string GameFileText(const std::string& playerName) const {
        GameFile game = RecordedGame(record_);
        game.HasSettings = true;
        game.PlayerName = playerName;
        game.ComputerSide = 1;
        game.ControlMode = 1;
        game.TimeMinutes = 5;
        game.MaxDepth = 99;
        return KvgText(game);
    }

    fs::path folder_;
    GameRecord record_;
};

}  // namespace

TEST_F(RecordTest, GameFileHoldsSettingsAndLongMovesWithCrLf) {
    Play("c3d4", 300000, 300000);
    Play("f6e5", 300000, 299000);
    Play("d4:e5:f6", 297000, 299000);
    EXPECT_EQ(record_.Ply(), 3);
    EXPECT_EQ(record_.Length(), 3);
    EXPECT_EQ(record_[3].Position, PositionToString());
    EXPECT_EQ(record_[3].BlackClock, 297000);
    EXPECT_EQ(record_[3].WhiteClock, 299000);

    const std::string name = "\xDE\xE7\xE5\xF0";  // "Юзер" in Windows-1251
    EXPECT_EQ(GameFileText(name),
              "Korvel v 1.04\r\n"
              "bbbbbbbbbbbb........wwwwwwwwwwwww\r\n"
              "\xDE\xE7\xE5\xF0\r\n"
              "1\r\n1\r\n5\r\n99\r\n1\r\n"
              "3\r\n"
              "c3d4\r\nf6e5\r\nd4:e5:f6\r\n");
}

TEST_F(RecordTest, EntriesOfAnEarlierGameAreNeverSaved) {
    Play("c3d4");
    Play("f6e5");
    record_.Start(record_.StartPosition(), 0, 0);
    EXPECT_EQ(record_[0].NextMove.From, 0);
    EXPECT_EQ(GameFileText(""),
              "Korvel v 1.04\r\n" + record_.StartPosition() + "\r\n\r\n1\r\n1\r\n5\r\n99\r\n1\r\n0\r\n");
}

TEST_F(RecordTest, ReplayingTheRecordedMoveKeepsTheRecordAnotherOneCutsIt) {
    Play("c3d4", 300000, 300000);
    Play("f6e5", 290000, 300000);
    Play("d4:e5:f6", 290000, 280000);
    // Step back to the position after one ply, as a navigation would.
    SetStartPosition();
    GenerateMoves(0);
    for (int i = 1; i <= MoveListEnd[0]; ++i)
        if (MoveToLongText(MoveList[i]) == "c3d4") MakeMove(MoveList[i]);
    record_.ShowPly(1);

    // The clocks stood still while the player looked back; the record keeps
    // the ones the game had.
    Play("f6e5", 300000, 300000);
    EXPECT_EQ(record_.Ply(), 2);
    EXPECT_EQ(record_.Length(), 3) << "the same move keeps the rest of the record";
    EXPECT_EQ(record_[2].BlackClock, 290000);
    EXPECT_EQ(record_[2].WhiteClock, 300000);
    record_.ShowPly(1);
    SetPosition(record_[1].Position);
    Play("f6g5");
    EXPECT_EQ(record_.Length(), 2) << "another move cuts the record there";
    EXPECT_EQ(MoveToLongText(record_[1].NextMove), "f6g5");
}

TEST_F(RecordTest, AGameLongerThanTheFirstThousandPliesIsRecordedWhole) {
    // Two kings walk to and fro, a game that never ends by itself.
    SetPosition("W..............................Bw");
    record_.Start(PositionToString(), 0, 0);
    const int plies = 2 * InitialRecordEntries + 10;
    const char* walk[4] = {"b8a7", "g1h2", "a7b8", "h2g1"};
    for (int ply = 0; ply < plies; ++ply) Play(walk[ply % 4]);
    ASSERT_EQ(record_.Length(), plies);
    ASSERT_EQ(record_[plies].Position, PositionToString()) << "the record grew";
    EXPECT_EQ(MoveToLongText(record_[plies - 1].NextMove), walk[(plies - 1) % 4]);

    const std::string text = GameFileText("x");
    EXPECT_NE(text.find("\r\n" + std::to_string(plies) + "\r\n"), std::string::npos);
    std::size_t lines = 0;
    for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++lines;
    EXPECT_EQ(lines, static_cast<std::size_t>(9 + plies));
}

TEST_F(RecordTest, AutoSaveTakesTheFirstFreeNumber) {
    const std::string dir = folder_.string();
    fs::create_directories(folder_ / "games");
    auto touch = [&](const char* name) { std::ofstream(folder_ / "games" / name) << "x"; };
    EXPECT_EQ(NextAutoSaveName(dir), dir + "/games/autosave000.kvg");
    touch("autosave000.kvg");
    touch("autosave002.kvg");
    EXPECT_EQ(NextAutoSaveName(dir), dir + "/games/autosave001.kvg");
    touch("autosave001.kvg");
    touch("autosave003.kvg");
    touch("autosave004.kvg");
    EXPECT_EQ(NextAutoSaveName(dir), dir + "/games/autosave005.kvg");
    for (int n = 0; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "autosave%03d.kvg", n);
        touch(name);
    }
    // Past 999 the numbers go on: no game saved earlier is replaced.
    EXPECT_EQ(NextAutoSaveName(dir), dir + "/games/autosave1000.kvg");
    Play("c3d4");
    EXPECT_EQ(AutoSaveGame(dir, GameFileText("n")), dir + "/games/autosave1000.kvg");
    EXPECT_EQ(ReadFile(folder_ / "games" / "autosave1000.kvg"), GameFileText("n"));
    EXPECT_EQ(ReadFile(folder_ / "games" / "autosave999.kvg"), "x");
    EXPECT_EQ(AutoSaveGame(dir, GameFileText("n")), dir + "/games/autosave1001.kvg");
}

TEST_F(RecordTest, AutoSaveMakesTheGamesFolderWhenItIsMissing) {
    Play("c3d4");
    const std::string written = AutoSaveGame(folder_.string(), GameFileText("n"));
    EXPECT_EQ(written, (folder_ / "games" / "autosave000.kvg").string());
    EXPECT_EQ(ReadFile(written), GameFileText("n"));
}

TEST_F(RecordTest, FileErrorsCarryTheirCodeAndText) {
    struct Case {
        int code;
        const char* text;
    };
    for (const Case& c : {Case{2, "File not found"}, Case{3, "Invalid filename"}, Case{4, "Too many open files"},
                          Case{5, "File access denied"}, Case{100, "Read beyond end of file"}, Case{101, "Disk full"},
                          Case{106, "Invalid numeric input"}, Case{7, "I/O error 7"}})
        EXPECT_EQ(IoErrorText(c.code), c.text);

    // A system error is named by the code that stands for it, else by the
    // system's own words: never by a code that only shares its number (EIO
    // is 5, as "File access denied" is).
    struct SystemCase {
        int error;
        int code;
        const char* text;
    };
    for (const SystemCase& c :
         {SystemCase{ENOENT, IoFileNotFound, "File not found"},
          SystemCase{EACCES, IoAccessDenied, "File access denied"},
          SystemCase{EISDIR, IoAccessDenied, "File access denied"}, SystemCase{ENOSPC, IoDiskFull, "Disk full"},
          SystemCase{EMFILE, IoTooManyOpenFiles, "Too many open files"},
          SystemCase{EIO, 0, "Input/output error (error 5)"},
          SystemCase{ELOOP, 0, "Too many levels of symbolic links (error 40)"}}) {
        const IoError error = IoError::FromSystem(c.error);
        EXPECT_EQ(error.code(), c.code) << c.text;
        EXPECT_EQ(error.systemError(), c.error) << c.text;
        EXPECT_STREQ(error.what(), c.text);
    }

    auto codeOf = [](const std::string& path) {
        try {
            SaveGameFile(path, "line\r\n");
        } catch (const IoError& error) {
            return error.code();
        }
        return 0;
    };
    EXPECT_EQ(codeOf((folder_ / "missing" / "a.kvg").string()), IoInvalidFilename);
    std::ofstream(folder_ / "plain") << "x";
    EXPECT_EQ(codeOf((folder_ / "plain" / "a.kvg").string()), IoInvalidFilename);
    EXPECT_EQ(codeOf(folder_.string()), IoAccessDenied) << "a folder in the file's place";
    // A save replaces files, never a pipe or a device that has the name.
    const fs::path fifo = folder_ / "pipe.kvg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(codeOf(fifo.string()), IoAccessDenied);
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A games "folder" that is a plain file cannot be made or written into.
    std::ofstream(folder_ / "games") << "x";
    Play("c3d4");
    EXPECT_THROW(AutoSaveGame(folder_.string(), GameFileText("n")), IoError);
}

TEST_F(RecordTest, TheOpeningShownIsThatOfThePliesTheBoardShows) {
    EXPECT_EQ(ShownOpeningName(record_, true), "");
    for (const char* move : {"c3d4", "d6c5", "b2c3", "f6g5", "g3f4"}) Play(move);
    EXPECT_EQ(ShownOpeningName(record_, true), "Городская партия");
    EXPECT_EQ(ShownOpeningName(record_, false), "Gorodskaya partiya (City game)");
    // Stepped back before the opening's last move: no name yet.
    record_.ShowPly(3);
    EXPECT_EQ(ShownOpeningName(record_, true), "");
}
