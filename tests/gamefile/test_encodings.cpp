// PDN files in the encodings they come in: older Russian databases in
// Windows-1251 once lost every Cyrillic name to U+FFFD without a word.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gamefile_helpers.h"
#include "notation/pdnencoding.h"

using namespace korvel;
using namespace korvel::test;
namespace fs = std::filesystem;

namespace {

// "Иванов И." and "Петров П." in Windows-1251.
const std::string IvanovCp1251 = "\xC8\xE2\xE0\xED\xEE\xE2 \xC8.";
const std::string PetrovCp1251 = "\xCF\xE5\xF2\xF0\xEE\xE2 \xCF.";
const std::string Ivanov = "Иванов И.";
const std::string Petrov = "Петров П.";

// U+FFFD count times.
std::string Unread(int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += "\xEF\xBF\xBD";
    return text;
}

std::string Cp1251Game() {
    return "[White \"" + IvanovCp1251 + "\"]\r\n[Black \"" + PetrovCp1251 + "\"]\r\n1. c3-d4 f6-e5 *\r\n";
}

}  // namespace

TEST(PdnEncodings, EachFileIsReadInTheEncodingItIsIn) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;  // as UTF-8
        std::string_view encoding;
        std::string warning;  // a part of it; "" for none
    };
    const std::string bom = "\xEF\xBB\xBF";
    const Case cases[] = {
        {"plain UTF-8", "[White \"Иванов И.\"]\n*\n", "[White \"Иванов И.\"]\n*\n", Utf8Name, ""},
        {"ASCII", "[White \"Smith\"]\n*\n", "[White \"Smith\"]\n*\n", Utf8Name, ""},
        {"Windows-1251", "[White \"" + IvanovCp1251 + "\"]\n*\n", "[White \"Иванов И.\"]\n*\n", Windows1251Name, ""},
        // 0x98 is the one byte Windows-1251 leaves unassigned.
        {"neither", "\n[White \"" + IvanovCp1251 + "\x98\"]\n*\n", "\n[White \"Иванов И.\xEF\xBF\xBD\"]\n*\n",
         Windows1251Name, "line 2: a byte that is no character of UTF-8 or Windows-1251, read as U+FFFD"},
        // The mark makes it UTF-8, whatever the bytes after it.
        {"marked", bom + "[White \"Иванов\"]\n*\n", "[White \"Иванов\"]\n*\n", Utf8Name, ""},
        {"marked but broken", bom + "[White \"" + IvanovCp1251 + "\"]\n",
         "[White \"" + Unread(6) + " " + Unread(1) + ".\"]\n", Utf8Name,
         "line 1: 7 bytes that are no UTF-8, read as U+FFFD"},
        // One broken byte among many letters is damaged UTF-8, not Windows-1251.
        {"damaged UTF-8", "[White \"Иванов\xFF Петров\"]\n", "[White \"Иванов\xEF\xBF\xBD Петров\"]\n", Utf8Name,
         "line 1: a byte that is no UTF-8, read as U+FFFD"},
        {"tagged KOI8-R", "[Encoding \"KOI8-R\"]\n[White \"\xE9\xD7\xC1\xCE\xCF\xD7\"]\n",
         "[Encoding \"KOI8-R\"]\n[White \"Иванов\"]\n", "KOI8-R", ""},
        {"tagged UTF-8", "[encoding \"utf8\"]\n[White \"Иванов\"]\n", "[encoding \"utf8\"]\n[White \"Иванов\"]\n",
         Utf8Name, ""},
        // A tag in a later game rules the file too.
        {"tagged late", "[White \"\xE9\"]\n*\n\n[Encoding \"KOI8-R\"]\n*\n",
         "[White \"И\"]\n*\n\n[Encoding \"KOI8-R\"]\n*\n", "KOI8-R", ""},
        // A tag that names what cannot be read is said so, and the file is
        // read as if it named nothing.
        {"unknown tag", "[Encoding \"ANSI-RU\"]\n[White \"" + IvanovCp1251 + "\"]\n",
         "[Encoding \"ANSI-RU\"]\n[White \"Иванов И.\"]\n", Windows1251Name,
         "the Encoding tag names \"ANSI-RU\", an encoding not read here; read as Windows-1251"},
        {"a wide encoding", "[Encoding \"UTF-16LE\"]\n[White \"Иванов\"]\n",
         "[Encoding \"UTF-16LE\"]\n[White \"Иванов\"]\n", Utf8Name,
         "\"UTF-16LE\", an encoding not read here; read as UTF-8"},
        {"no plain name", "[Encoding \"KOI8-R//IGNORE\"]\n[White \"\xE9\"]\n",
         "[Encoding \"KOI8-R//IGNORE\"]\n[White \"\xD0\xB9\"]\n", Windows1251Name, "an encoding not read here"},
        // In ASCII every encoding reads alike: a tag of none is no matter.
        {"unknown tag, ASCII", "[Encoding \"ANSI\"]\n*\n", "[Encoding \"ANSI\"]\n*\n", Utf8Name, ""},
    };
    for (const Case& c : cases) {
        const DecodedPdn read = DecodePdnBytes(c.bytes);
        EXPECT_EQ(read.Text, c.text) << c.what;
        EXPECT_EQ(read.Encoding, c.encoding) << c.what;
        if (c.warning.empty())
            EXPECT_EQ(read.Warning, "") << c.what;
        else
            EXPECT_NE(read.Warning.find(c.warning), std::string::npos) << c.what << ": " << read.Warning;
    }
}

namespace {

class EncodedFiles : public GameFileTest {
protected:
    void SetUp() override {
        GameFileTest::SetUp();
        folder_ = fs::temp_directory_path() / ("korvel-encodings-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const char* name, const std::string& bytes) const {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder_;
};

}  // namespace

// The list, the game opened and the games converted all have the names, and
// a fault is named on the line the file has it.
TEST_F(EncodedFiles, AWindows1251FileOpensWithItsNames) {
    const std::string path = Write("old.pdn", Cp1251Game() + "\r\n[White \"" + PetrovCp1251 + "\"]\r\n1. c3-c4 *\r\n");
    const std::vector<PdnGameInfo> list = ListGamesInFile(path);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].White, Ivanov);
    EXPECT_EQ(list[0].Black, Petrov);
    EXPECT_EQ(list[1].White, Petrov);
    EXPECT_EQ(list[1].ProblemLine, 6);

    const GameFileRead read = ReadGameFile(path);
    ASSERT_TRUE(read.Ok) << read.Problem;
    EXPECT_EQ(read.Warning, "");
    EXPECT_EQ(PdnHeaderOf(read.Game).White, Ivanov);
    EXPECT_EQ(ReadGameFile(path, 1).Line, 6);
    for (const GameFileRead& game : ReadGamesInFile(path)) EXPECT_EQ(game.Warning, "");

    const GameFileRead broken = ReadGameFile(Write("broken.pdn", "[White \"\x98\"]\n*\n"));
    ASSERT_TRUE(broken.Ok);
    EXPECT_NE(broken.Warning.find("line 1: a byte that is no character"), std::string::npos) << broken.Warning;
    EXPECT_FALSE(ReadGamesInFile(folder_ / "broken.pdn").front().Warning.empty());
}

// A game added to a Windows-1251 file goes in Windows-1251: in UTF-8 the
// file would read as neither, and every name in it would be lost.
TEST_F(EncodedFiles, AGameIsAddedInTheEncodingOfTheFile) {
    const std::string path = Write("old.pdn", Cp1251Game());
    const std::string before = Bytes(path);
    const std::string added = "[White \"Сидоров\"]\r\n1. a3-b4 *\r\n";
    AppendPdnGame(path, added);
    EXPECT_TRUE(Bytes(path).starts_with(before));
    EXPECT_NE(Bytes(path).find("[White \"\xD1\xE8\xE4\xEE\xF0\xEE\xE2\"]"), std::string::npos);
    const std::vector<PdnGameInfo> list = ListGamesInFile(path);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].White, Ivanov);
    EXPECT_EQ(list[1].White, "Сидоров");

    // A letter Windows-1251 lacks: nothing is added, the file stays.
    const std::string kept = Bytes(path);
    EXPECT_THROW(AppendPdnGame(path, "[White \"Łukasz\"]\r\n1. a3-b4 *\r\n"), std::invalid_argument);
    EXPECT_EQ(Bytes(path), kept);

    // A UTF-8 file gets UTF-8.
    const std::string utf8 = Write("new.pdn", "[White \"Иванов\"]\r\n1. c3-d4 *\r\n");
    AppendPdnGame(utf8, "[White \"Łukasz\"]\r\n1. a3-b4 *\r\n");
    EXPECT_EQ(ListGamesInFile(utf8).at(1).White, "Łukasz");
}

// The text written is UTF-8, so the tag that said otherwise is not carried.
TEST_F(EncodedFiles, TheWriterLeavesOutTheEncodingTag) {
    const GameFileRead read =
        ReadGameFile(Write("koi.pdn", "[Encoding \"KOI8-R\"]\n[Annotator \"\xE9\"]\n1. c3-d4 *\n"));
    ASSERT_TRUE(read.Ok) << read.Problem;
    const std::string text = PdnText(read.Game, PdnHeaderOf(read.Game), read.Game.Tags);
    EXPECT_EQ(text.find("Encoding"), std::string::npos) << text;
    EXPECT_NE(text.find("[Annotator \"И\"]"), std::string::npos) << text;
}
