// Saving replaces a file whole or not at all; opening reads either format.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../file_size_limit.h"
#include "gamefile_helpers.h"
#include "notation/codepage.h"

using namespace korvel;
using namespace korvel::test;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class SaveTest : public GameFileTest {
protected:
    void SetUp() override {
        GameFileTest::SetUp();
        folder_ = fs::temp_directory_path() / ("korvel-gamefile-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Names in the folder: a failed save must not leave its temporary file.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A short game recorded, as a .kvg file keeps it under the settings a
    // game starts with.
    GameFile RecordShortGame() {
        LoadGameRecord(GameOf(InitialPosition, {"c3d4", "f6e5", "d4:e5:f6", "g7:f6:e5"}), 0, 0, record_, GameBoard);
        GameFile game = RecordedGame(record_);
        game.HasSettings = true;
        game.PlayerName = "Name";
        game.ComputerSide = 1;
        game.ControlMode = 1;
        game.TimeMinutes = 5;
        game.MaxDepth = 99;
        return game;
    }

    fs::path folder_;
    GameRecord record_;
};

TEST_F(SaveTest, SaveAsPicksTheFormatByNameAndWritesTheWholeRecord) {
    // Stepped back to the start: the file still holds every ply.
    record_.ShowPly(0);
    const GameFile game = RecordShortGame();
    const fs::path kvg = folder_ / "game.kvg";
    const fs::path pdn = folder_ / "game.PDN";
    SaveGameAs(kvg.string(), game, PdnHeader{});
    SaveGameAs(pdn.string(), game, PdnHeader{});
    EXPECT_EQ(ReadAll(kvg),
              "Korvel v 1.04\r\nbbbbbbbbbbbb........wwwwwwwwwwwww\r\nName\r\n1\r\n1\r\n5\r\n99\r\n1\r\n4\r\n"
              "c3d4\r\nf6e5\r\nd4:e5:f6\r\ng7:f6:e5\r\n");
    EXPECT_EQ(ReadAll(pdn),
              "[Event \"?\"]\r\n[Site \"?\"]\r\n[Date \"????.??.??\"]\r\n[Round \"?\"]\r\n[White \"?\"]\r\n"
              "[Black \"?\"]\r\n[Result \"*\"]\r\n[GameType \"25\"]\r\n[Opening \"Игра Романычева\"]\r\n\r\n"
              "1. c3-d4 f6-e5 2. d4xf6 g7xe5 *\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"game.PDN", "game.kvg"}));

    for (const fs::path& path : {kvg, pdn}) {
        const GameFileRead read = ReadGameFile(path.string());
        ASSERT_TRUE(read.Ok) << path << ": " << read.Problem;
        EXPECT_EQ(MoveKeys(read.Game.Moves), (std::vector<std::string>{"c3d4", "f6e5", "d4:e5:f6", "g7:f6:e5"}));
    }
}

TEST_F(SaveTest, OpeningGuessesTheFormatOfOtherNamesFromTheText) {
    WriteAll(folder_ / "a.txt", "Korvel v 1.04\nbbbbbbbbbbbb........wwwwwwwwwwwww\n\n1\n1\n5\n99\n1\n1\nc3d4\n");
    WriteAll(folder_ / "b.txt", "1. c3-d4 *\n");
    EXPECT_TRUE(ReadGameFile((folder_ / "a.txt").string()).Ok);
    EXPECT_TRUE(ReadGameFile((folder_ / "b.txt").string()).Ok);
    // A .kvg name holds a .kvg file: PDN in it is refused at line 1.
    WriteAll(folder_ / "c.kvg", "1. c3-d4 *\n");
    EXPECT_EQ(ReadGameFile((folder_ / "c.kvg").string()).Line, 1);
}

TEST_F(SaveTest, OpeningAFileThatIsNotThereThrows) {
    try {
        ReadGameFile((folder_ / "missing.kvg").string());
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), IoFileNotFound);
    }
}

// A pipe once blocked Open for ever and /dev/zero ate memory until the
// program died: only a regular file is read, one over 16 MB not at all, and
// the refusal comes at once (the test's time limit would catch a wait).
TEST_F(SaveTest, OpeningRefusesWhatIsNoFileAtOnce) {
    const fs::path pipe = folder_ / "pipe.kvg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path big = folder_ / "big.pdn";
    WriteAll(big, "");
    fs::resize_file(big, MaxGameFileBytes + 1);
    struct Case {
        std::string path;
        const char* problem;
    };
    const Case cases[] = {{pipe.string(), "it is a named pipe (FIFO), not a file"},
                          {"/dev/zero", "it is a device, not a file"},
                          {folder_.string(), "it is a folder, not a file"},
                          {big.string(), "larger than 16 MB"}};
    for (const Case& c : cases) {
        const GameFileRead read = ReadGameFile(c.path);
        EXPECT_FALSE(read.Ok) << c.path;
        EXPECT_EQ(read.Line, 0) << c.path;
        EXPECT_NE(read.Problem.find(c.problem), std::string::npos) << c.path << ": " << read.Problem;
    }
}

// Opened in the window, a UTF-16 file of one game once listed as four
// blank games that could not be opened: whatever its name, it is refused as
// a whole, and no game is added to it.
TEST_F(SaveTest, AUtf16FileIsRefusedAsAWholeAndKeptAsItWas) {
    const std::string utf16("\xFF\xFE[\0W\0]\0\r\0\n\0*\0", 14);
    const std::string noMark = utf16.substr(2);
    for (const char* name : {"game.pdn", "game.kvg", "game.txt"}) {
        for (const std::string& text : {utf16, noMark}) {
            const fs::path path = folder_ / name;
            WriteAll(path, text);
            const GameFileRead read = ReadGameFile(path.string());
            EXPECT_FALSE(read.Ok) << name;
            EXPECT_EQ(read.Line, 0) << name;
            EXPECT_EQ(read.Problem, Utf16Refusal) << name;
            EXPECT_TRUE(ListGamesInFile(path.string()).empty()) << name;
            const std::vector<GameFileRead> games = ReadGamesInFile(path.string());
            ASSERT_EQ(games.size(), 1u) << name;
            EXPECT_EQ(games[0].Problem, Utf16Refusal) << name;
        }
    }
    const fs::path games = folder_ / "games.pdn";
    WriteAll(games, utf16);
    try {
        AppendPdnGame(games.string(), "1. c3-d4 *\r\n");
        FAIL() << "the game was added";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find(Utf16Refusal), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadAll(games), utf16);
}

TEST_F(SaveTest, SavingReplacesTheOldFileAndKeepsItsPermissions) {
    const fs::path path = folder_ / "game.kvg";
    WriteAll(path, "old text that is longer than the new one\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteFileAtomically(path.string(), "new\n");
    EXPECT_EQ(ReadAll(path), "new\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(), std::vector<std::string>{"game.kvg"});
}

// Tests run as root in CI, so permissions cannot make a save fail; a missing
// folder, a directory in the file's place and a file size limit can.
TEST_F(SaveTest, MissingFolderIsAnInvalidFilename) {
    try {
        WriteFileAtomically((folder_ / "no-such-folder" / "game.kvg").string(), "text\n");
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), IoInvalidFilename);
        EXPECT_EQ(std::string(e.what()), "the folder " + (folder_ / "no-such-folder").string() + " does not exist");
    }
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SaveTest, DirectoryInThePlaceOfTheFileIsLeftAlone) {
    const fs::path path = folder_ / "game.pdn";
    fs::create_directory(path);
    WriteAll(path / "inside", "kept\n");
    try {
        WriteFileAtomically(path.string(), "text\n");
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), IoAccessDenied);
    }
    EXPECT_EQ(ReadAll(path / "inside"), "kept\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"game.pdn"});
}

// A write that fails half-way (here: past the file size limit, as on a full
// disk) leaves the old file as it was and no temporary file behind.
TEST_F(SaveTest, WriteThatFailsHalfWayLeavesTheOldFile) {
    const fs::path path = folder_ / "game.kvg";
    WriteAll(path, "the good old game\n");
    int code = 0;
    {
        const FileSizeLimit limit;
        try {
            WriteFileAtomically(path.string(), std::string(100000, 'x'));
        } catch (const IoError& e) {
            code = e.code();
        }
    }
    EXPECT_EQ(code, IoDiskFull);
    EXPECT_EQ(ReadAll(path), "the good old game\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"game.kvg"});
}

}  // namespace

// Save as PDN may add the game to a file of games: the file is replaced whole
// with the old games as they were, or left alone when it is no PDN file.
TEST_F(SaveTest, AGameIsAddedToAPdnFileAndTheOldGamesStay) {
    const std::string game = "[Event \"New\"]\r\n\r\n1. c3-d4 *\r\n";
    const fs::path created = folder_ / "new.pdn";
    AppendPdnGame(created.string(), game);
    EXPECT_EQ(ReadAll(created), game) << "a missing file is made";

    const fs::path games = folder_ / "games.pdn";
    const std::string old = "[White \"One\"]\n1. a3-b4 *\n\n[White \"Two\"]\n1. c3-b4 *";
    WriteAll(games, old);
    AppendPdnGame(games.string(), game);
    const std::string now = ReadAll(games);
    EXPECT_EQ(now.substr(0, old.size()), old);
    ASSERT_EQ(ListGamesInFile(games.string()).size(), 3u);
    const GameFileRead added = ReadGameFile(games.string(), 2);
    ASSERT_TRUE(added.Ok) << added.Problem;
    EXPECT_EQ(added.Game.Tags[0].Value, "New");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"games.pdn", "new.pdn"}));

    const fs::path junk = folder_ / "notes.pdn";
    WriteAll(junk, "shopping list: bread, milk\n");
    EXPECT_THROW(AppendPdnGame(junk.string(), game), std::invalid_argument);
    EXPECT_EQ(ReadAll(junk), "shopping list: bread, milk\n");
    EXPECT_THROW(AppendPdnGame((folder_ / "game.kvg").string(), game), std::invalid_argument);
    EXPECT_FALSE(fs::exists(folder_ / "game.kvg"));
}
