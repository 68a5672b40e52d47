// The .kvg and PDN readers on good files, on a table of bad ones, and on the
// inputs the fuzzers once broke them with.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../test_board.h"
#include "gamefile_helpers.h"
#include "notation/codepage.h"

using namespace korvel;
using namespace korvel::test;

namespace {

constexpr const char* GoodKvg =
    "Korvel v 1.04\r\n"
    "bbbbbbbbbbbb........wwwwwwwwwwwww\r\n"
    "\xC8\xE2\xE0\xED\r\n"
    "0\r\n2\r\n7\r\n12\r\n0\r\n"
    "4\r\n"
    "c3d4\r\nf6e5\r\nd4:e5:f6\r\ng7:f6:e5\r\n";

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// A game of shuffling kings that never meet: as long as wanted, never over.
std::string KingShuffle(int plies) {
    std::string text = "[FEN \"W:WK30:BK3\"]\n";
    const char* moves[4] = {"c1-d2", "f8-g7", "d2-c1", "g7-f8"};
    for (int ply = 0; ply < plies; ++ply) {
        if (ply % 2 == 0) text += std::to_string(ply / 2 + 1) + ". ";
        text += moves[ply % 4];
        text += ply % 8 == 7 ? '\n' : ' ';
    }
    return text + "*\n";
}

using ReaderTest = GameFileTest;

// As written here (CR LF), as Unix editors write it (LF), as old Mac ones do
// (CR), and as Notepad saves it (with a UTF-8 byte order mark).
TEST_F(ReaderTest, KvgGivesStartMovesAndSettingsWithAnyLineEnd) {
    std::string crOnly = GoodKvg;
    std::erase(crOnly, '\n');
    for (const std::string& text :
         {std::string(GoodKvg), WithoutCarriageReturns(GoodKvg), crOnly, "\xEF\xBB\xBF" + std::string(GoodKvg)}) {
        const GameFileRead read = ReadKvg(text);
        ASSERT_TRUE(read.Ok) << read.Problem;
        const GameFile& game = read.Game;
        EXPECT_EQ(game.StartPosition, InitialPosition);
        EXPECT_EQ(MoveKeys(game.Moves), (std::vector<std::string>{"c3d4", "f6e5", "d4:e5:f6", "g7:f6:e5"}));
        EXPECT_TRUE(game.HasSettings);
        EXPECT_EQ(game.PlayerName, "\xC8\xE2\xE0\xED");  // the name's Windows-1251 bytes, untouched
        EXPECT_EQ(game.ComputerSide, 0);
        EXPECT_EQ(game.ControlMode, 2);
        EXPECT_EQ(game.TimeMinutes, 7);
        EXPECT_EQ(game.MaxDepth, 12);
    }
}

// Everything PDN allows around the moves, and every way of writing a move.
TEST_F(ReaderTest, PdnSkipsCommentsVariationsAndAnnotationsAndReadsAnySquareForm) {
    const std::string text =
        "\xEF\xBB\xBF[Event \"Casual\"]\n"
        "[GameType \"25\"]\n"
        "% an escaped line\n"
        "; a comment line\n"
        "{ before the first move }\n"
        "1. 22-18 {numbered squares} f6-e5 (1... f6-g5 (1... h6-g5) 2. c3-d4) 2.d4xf6 $1 g7:e5!\n"
        "3. B2-C3 h6g5 *\n"
        "\n[Event \"Next\"]\n1. a3-b4 *\n";
    const GameFileRead read = ReadPdn(text);
    ASSERT_TRUE(read.Ok) << read.Line << ": " << read.Problem;
    EXPECT_EQ(read.Game.StartPosition, InitialPosition);
    EXPECT_EQ(MoveKeys(read.Game.Moves),
              (std::vector<std::string>{"c3d4", "f6e5", "d4:e5:f6", "g7:f6:e5", "b2c3", "h6g5"}));
    ASSERT_EQ(read.Game.Tags.size(), 2u);  // the second game's tags are not this game's
    EXPECT_EQ(read.Game.Tags[0].Name, "Event");
    EXPECT_EQ(read.Game.Tags[0].Value, "Casual");
    EXPECT_FALSE(read.Game.HasSettings);
}

// The result ends the movetext; without one there the tag says it.
TEST_F(ReaderTest, PdnResultsAreKept) {
    struct Case {
        const char* text;
        GameEnd end;
    };
    for (const Case& c : {Case{"1. c3-d4 1/2-1/2", GameEnd::Draw}, Case{"1. c3-d4 1-1", GameEnd::Draw},
                          Case{"1. c3-d4 2-0", GameEnd::WhiteWins}, Case{"1. c3-d4 0-1", GameEnd::BlackWins},
                          Case{"1. c3-d4 *", GameEnd::None}, Case{"[Result \"1/2-1/2\"] 1. c3-d4", GameEnd::Draw},
                          Case{"[Result \"1-0\"] 1. c3-d4 *", GameEnd::None}}) {
        const GameFileRead read = ReadPdn(c.text);
        ASSERT_TRUE(read.Ok) << c.text << ": " << read.Problem;
        EXPECT_EQ(read.Game.Result, (GameOutcome{c.end, EndReason::None})) << c.text;
    }
    EXPECT_EQ(ReadKvg("Korvel v 1.04\r\n" + std::string(InitialPosition) + "\r\n\r\n1\r\n1\r\n5\r\n99\r\n1\r\n0\r\n")
                  .Game.Result,
              GameOutcome{})
        << ".kvg keeps no result";
}

TEST_F(ReaderTest, FenFormsGiveTheirPosition) {
    struct Case {
        const char* fen;
        std::string position;
    };
    const Case cases[] = {
        {"W:W21,22,K30:B1,2", PositionOf({{"a3", 'w'}, {"c3", 'w'}, {"c1", 'W'}, {"b8", 'b'}, {"d8", 'b'}}, 'w')},
        {"B:W21-32:B1-12.", "bbbbbbbbbbbb........wwwwwwwwwwwwb"},
        {"w:Wc3,Ke1:Bb8,KH2", PositionOf({{"c3", 'w'}, {"e1", 'W'}, {"b8", 'b'}, {"h2", 'B'}}, 'w')},
        {" W : W 22 : B 11 : H0 : F1 ", PositionOf({{"c3", 'w'}, {"f6", 'b'}}, 'w')},
        {"B:B11:W22", PositionOf({{"c3", 'w'}, {"f6", 'b'}}, 'b')},
    };
    for (const Case& c : cases) {
        const GameFileRead read = ReadPdn(std::string("[FEN \"") + c.fen + "\"]\n*\n");
        ASSERT_TRUE(read.Ok) << c.fen << ": " << read.Problem;
        EXPECT_EQ(read.Game.StartPosition, c.position) << c.fen;
        EXPECT_TRUE(read.Game.Moves.empty());
    }
}

TEST_F(ReaderTest, LandingSquaresPickTheCaptureAndShortTextFitsWhenPositionsAgree) {
    // d4 takes e5 and g5 by f6, or c5 and c7 by b6 and d8 (crowned there).
    const std::string fork = "[FEN \"W:W18:B6,14,15,16\"]\n1. ";
    const std::pair<const char*, const char*> forks[] = {{"d4xf6xh4", "d4:e5:g5:h4"},
                                                         {"18x9x2x20", "d4:c5:c7:g5:h4+"},
                                                         {"d4:b6:h4", "d4:c5:c7:g5:h4+"},
                                                         {"D4Xd8Xh4", "d4:c5:c7:g5:h4+"},
                                                         {"d4f6h4", "d4:e5:g5:h4"}};
    for (const auto& [text, move] : forks) {
        const GameFileRead read = ReadPdn(fork + text + " *");
        ASSERT_TRUE(read.Ok) << text << ": " << read.Problem;
        EXPECT_EQ(MoveKey(read.Game.Moves[0]), move) << text;
    }

    // From f4 one jump over e3 lands on d2, and so does a round of five that
    // crowns the man on f8: the short text is the single jump, whose route has
    // no landing to name.
    const std::string loop = "[FEN \"W:W19:B7,8,15,23\"]\n1. ";
    const GameFileRead single = ReadPdn(loop + "f4xd2 *");
    const GameFileRead round = ReadPdn(loop + "f4xd6xf8xh6xd2 *");
    ASSERT_TRUE(single.Ok && round.Ok) << single.Problem << round.Problem;
    EXPECT_EQ(MoveKey(single.Game.Moves[0]), "f4:e3:d2");
    EXPECT_EQ(MoveKey(round.Game.Moves[0]), "f4:e5:e7:g7:e3:d2+");

    // c3 can run the ring of four black men either way round: two moves, one
    // position, so the short text takes the first and a route takes its own.
    const std::string ring = "[FEN \"W:W22:B9,10,17,18\"]\n1. ";
    const GameFileRead any = ReadPdn(ring + "c3xc3 *");
    ASSERT_TRUE(any.Ok) << any.Problem;
    SetPosition(any.Game.StartPosition);
    const std::vector<Move> legal = LegalMoves(0);
    ASSERT_EQ(legal.size(), 2u);
    EXPECT_EQ(MoveKey(any.Game.Moves[0]), MoveKey(legal[0]));
    const GameFileRead named = ReadPdn(ring + "c3:a5:c7:e5:c3 *");
    ASSERT_TRUE(named.Ok) << named.Problem;
    EXPECT_EQ(MoveKey(named.Game.Moves[0]), "c3:b4:b6:d6:d4:c3");
}

TEST_F(ReaderTest, GamesUpToTheLengthLimitAreRead) {
    const GameFileRead longest = ReadPdn(KingShuffle(MaxGameFilePlies));
    ASSERT_TRUE(longest.Ok) << longest.Problem;
    EXPECT_EQ(longest.Game.Moves.size(), static_cast<std::size_t>(MaxGameFilePlies));
    const GameFileRead tooLong = ReadPdn(KingShuffle(MaxGameFilePlies + 1));
    EXPECT_FALSE(tooLong.Ok);
    EXPECT_NE(tooLong.Problem.find("longer than 10000"), std::string::npos) << tooLong.Problem;
}

// The window's position and its list of legal moves are the program's; a
// read walks its game on a board of its own and leaves them alone, failed or
// not.
TEST_F(ReaderTest, ReadsLeaveTheEnginePositionAndMoveListAsTheyWere) {
    SetPosition(PositionOf({{"c3", 'w'}, {"e5", 'W'}, {"d6", 'b'}, {"h8", 'B'}}, 'w'));
    GenerateCaptures(0);
    GenerateQuiet(0);
    std::uint8_t board[BoardStorage];
    std::memcpy(board, Board, sizeof board);
    const std::uint64_t key = HashKey;
    const std::int32_t end = MoveListEnd[0];
    const std::vector<std::string> listed = MoveKeys(std::vector<Move>(MoveList + 1, MoveList + end + 1));

    const std::string inputs[] = {GoodKvg,
                                  "Korvel v 1.04\nbbbbbbbbbbbb........wwwwwwwwwwwww\n\n1\n1\n5\n99\n1\n2\nc3d4\nc3d4\n",
                                  "1. c3-d4 f6-e5 2. d4xf6 *", "1. c3-d4 f6-e5 2. d4-c5 *"};
    for (const std::string& input : inputs) {
        ReadKvg(input);
        ReadPdn(input);
        EXPECT_EQ(std::memcmp(board, Board, sizeof board), 0);
        EXPECT_EQ(SideToMove, 0);
        EXPECT_EQ(WhiteCount, 2);
        EXPECT_EQ(BlackCount, 2);
        EXPECT_EQ(HashKey, key);
        ASSERT_EQ(MoveListEnd[0], end);
        EXPECT_EQ(MoveKeys(std::vector<Move>(MoveList + 1, MoveList + end + 1)), listed);
    }
}

struct BadFile {
    const char* what;
    std::string text;
    int line;
    const char* problem;  // a piece of the message
};

std::string Kvg(const std::string& position, const std::string& settings, const std::string& moves) {
    return "Korvel v 1.04\r\n" + position + "\r\nName\r\n" + settings + moves;
}

const std::string Settings = "1\r\n1\r\n5\r\n99\r\n1\r\n";
const std::string Initial = InitialPosition;

// The initial position with one character replaced.
std::string InitialWith(std::size_t at, char letter) {
    std::string position = Initial;
    position[at] = letter;
    return position;
}

TEST_F(ReaderTest, BadKvgFilesNameTheirLineAndProblem) {
    const BadFile cases[] = {
        {"empty file", "", 1, "first line"},
        {"wrong first line", "Korvel v 1.03\r\n" + Initial + "\r\n", 1, "first line"},
        {"binary garbage", std::string("\x00\xff\x13garbage\x00", 11), 1, "first line"},
        {"position too short", Kvg(Initial.substr(1), Settings, "0\r\n"), 2, "33 characters"},
        {"unknown letter", Kvg(InitialWith(0, 'x'), Settings, "0\r\n"), 2, "character 1"},
        {"side to move", Kvg(InitialWith(32, 'B'), Settings, "0\r\n"), 2, "side to move"},
        {"thirteen white pieces", Kvg(InitialWith(19, 'w'), Settings, "0\r\n"), 2, "White has 13"},
        {"white man on its last row", Kvg(InitialWith(0, 'w'), Settings, "0\r\n"), 2, "white man stands on b8"},
        {"ends before the name", "Korvel v 1.04\r\n" + Initial + "\r\n", 3, "player's name"},
        {"computer side 3", Kvg(Initial, "3\r\n1\r\n5\r\n99\r\n3\r\n", "0\r\n"), 4, "computer's side"},
        {"control mode 0", Kvg(Initial, "1\r\n0\r\n5\r\n99\r\n1\r\n", "0\r\n"), 5, "control mode"},
        {"513 minutes", Kvg(Initial, "1\r\n1\r\n513\r\n99\r\n1\r\n", "0\r\n"), 6, "minutes"},
        {"depth with a sign", Kvg(Initial, "1\r\n1\r\n5\r\n+9\r\n1\r\n", "0\r\n"), 7, "depth"},
        {"line 8 differs", Kvg(Initial, "1\r\n1\r\n5\r\n99\r\n0\r\n", "0\r\n"), 8, "repeat"},
        {"count not a number", Kvg(Initial, Settings, "two\r\n"), 9, "number of moves"},
        {"count above the limit", Kvg(Initial, Settings, "10001\r\n"), 9, "number of moves"},
        {"illegal move", Kvg(Initial, Settings, "2\r\nc3d4\r\nf6f5\r\n"), 11, "not a legal move for Black"},
        {"capture without its piece", Kvg(Initial, Settings, "3\r\nc3d4\r\nf6e5\r\nd4:f6\r\n"), 12,
         "not a legal move for White"},
        {"truncated", Kvg(Initial, Settings, "3\r\nc3d4\r\nf6e5\r\n"), 12, "after 2 of 3 moves"},
        {"text after the moves", Kvg(Initial, Settings, "1\r\nc3d4\r\nf6e5\r\n"), 11, "after the last move"},
        {"move after the end", Kvg(PositionOf({{"b8", 'b'}}, 'w'), Settings, "1\r\nc3d4\r\n"), 10, "game is over"},
    };
    for (const BadFile& c : cases) {
        const GameFileRead read = ReadKvg(c.text);
        EXPECT_FALSE(read.Ok) << c.what;
        EXPECT_EQ(read.Line, c.line) << c.what << ": " << read.Problem;
        EXPECT_NE(read.Problem.find(c.problem), std::string::npos) << c.what << ": " << read.Problem;
        EXPECT_TRUE(read.Game.Moves.empty()) << c.what;
    }
}

TEST_F(ReaderTest, BadPdnFilesNameTheirLineAndProblem) {
    const BadFile cases[] = {
        {"empty file", "", 0, "no PDN game"},
        {"only blanks", " \r\n\t\n", 0, "no PDN game"},
        {"another game type", "[Event \"x\"]\n[GameType \"21\"]\n1. 22-18 *", 2, "not Russian draughts"},
        // Only 25 itself: another program's variant may start with it.
        {"game type with more", "[GameType \"25abc\"]\n1. c3-d4 *", 1, "not Russian draughts"},
        {"game type with zeros", "[GameType \"0025\"]\n1. c3-d4 *", 1, "not Russian draughts"},
        {"game type empty", "[GameType \"\"]\n1. c3-d4 *", 1, "not Russian draughts"},
        {"line counted after CR alone", "[Event \"x\"]\r[GameType \"21\"]\r1. 22-18 *", 2, "not Russian draughts"},
        {"FEN without side", "[FEN \"X:W21:B1\"]\n*", 1, "W or B"},
        {"FEN square twice", "[FEN \"W:W21,21:B1\"]\n*", 1, "given twice"},
        {"FEN on both sides", "[FEN \"W:W21:B21\"]\n*", 1, "given twice"},
        {"FEN square 33", "[FEN \"W:W33:B1\"]\n*", 1, "not a square"},
        {"FEN light square", "[FEN \"W:Wa2:B1\"]\n*", 1, "not a square"},
        {"FEN range backwards", "[FEN \"W:W32-21:B1\"]\n*", 1, "backwards"},
        {"FEN thirteen pieces", "[FEN \"W:W20-32:B1\"]\n*", 1, "White has 13"},
        {"FEN man on last row", "[FEN \"B:W21:B29\"]\n*", 1, "black man stands on a1"},
        {"illegal move", "1. c3-d4 f6-e5\n2. c3-b4 *", 2, "\"c3-b4\" is not a legal move for White"},
        {"capture refused", "1. c3-d4 f6-e5 2. d4-c5 *", 1, "not a legal move"},
        {"ambiguous capture", "[FEN \"W:W18:B6,14,15,16\"]\n\n1. d4xh4 *", 3, "ambiguous"},
        {"ambiguous with colon", "[FEN \"W:W18:B6,14,15,16\"]\n1. d4:h4 *", 2, "ambiguous"},
        {"landing square off the route", "[FEN \"W:W18:B6,14,15,16\"]\n1. d4xa5xh4 *", 2, "not a legal move"},
        {"route in the wrong order", "[FEN \"W:W18:B6,14,15,16\"]\n1. d4xd8xb6xh4 *", 2, "not a legal move"},
        {"move after the end", "[FEN \"W:W:B1\"]\n1. c3-d4 *", 2, "game is over"},
        {"not a move", "1. hello *", 1, "cannot read \"hello\""},
        {"light square in a move", "1. c4-d5 *", 1, "cannot read"},
        {"one square", "1. c3 *", 1, "cannot read"},
        {"doubled separator", "1. c3--d4 *", 1, "cannot read"},
        {"numbers run together", "1. 2218 *", 1, "cannot read"},
        {"comment never closed", "1. c3-d4\n{ lost\n\n", 2, "never closed"},
        {"variation never closed", "1. c3-d4 (1. a3-b4 {)}\n", 1, "never closed"},
        {"stray brace", "1. c3-d4 } *", 1, "unexpected \"}\""},
        {"tag value never closed", "[Event \"x]\n1. c3-d4 *", 1, "not closed"},
        {"tag without bracket", "[Event \"x\"\n1. c3-d4 *", 1, "not closed with ]"},
        {"tag without quotes", "[Event x]\n*", 1, "double quotes"},
        {"tag without name", "[ \"x\"]\n*", 1, "without a name"},
        {"binary garbage", std::string("\x01\x02\xff\xfe", 4), 1, "cannot read"},
    };
    for (const BadFile& c : cases) {
        const GameFileRead read = ReadPdn(c.text);
        EXPECT_FALSE(read.Ok) << c.what;
        EXPECT_EQ(read.Line, c.line) << c.what << ": " << read.Problem;
        EXPECT_NE(read.Problem.find(c.problem), std::string::npos) << c.what << ": " << read.Problem;
    }
}

// The bytes of UTF-16 text, as Notepad's "Unicode" and many a Windows
// program save it.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Read byte by byte, UTF-16 was a game that failed on its byte order mark
// ("\xFF\xFE" as a move) or, without one, as many games as its zero bytes
// cut it into: it is one game, refused as a whole with what to do instead.
TEST_F(ReaderTest, Utf16IsRefusedAsAWholeWithOrWithoutAByteOrderMark) {
    const std::u16string_view game =
        u"[White \"\u0418\u0432\u0430\u043D\"]\r\n1. c3-d4 *\r\n\r\n[Round \"2\"]\r\n*\r\n";
    const std::u16string marked = u"\uFEFF" + std::u16string(game);
    for (const std::string& text :
         {Utf16(marked, false), Utf16(marked, true), Utf16(game, false), Utf16(game, true), Utf16(u"*", false)}) {
        EXPECT_TRUE(IsUtf16Text(text));
        const GameFileRead read = ReadPdn(text);
        EXPECT_FALSE(read.Ok);
        EXPECT_EQ(read.Line, 0);
        EXPECT_EQ(read.Problem, "UTF-16 is not read: save as UTF-8 or Windows-1251");
        const std::vector<PdnGameInfo> games = ListPdnGames(text);
        ASSERT_EQ(games.size(), 1u);
        EXPECT_FALSE(games[0].Ok);
        EXPECT_EQ(games[0].Problem, read.Problem);
        ASSERT_EQ(ReadPdnGames(text).size(), 1u);
        EXPECT_EQ(ReadPdnGames(text)[0].Problem, read.Problem);
    }
    // Zero bytes alone make no UTF-16: binary has them on both sides, a
    // stray one is a fault of its own line; Windows-1251 and UTF-8 have none.
    for (const std::string& text : {std::string(64, '\0'), std::string("1. c3-d4\0 *", 11),
                                    std::string("[White \"\xC8\xE2\xE0\xED\"]\n1. c3-d4 *\n"),
                                    std::string("\xEF\xBB\xBF[White \"\xD0\x98\"]\n1. c3-d4 *\n"), std::string()})
        EXPECT_FALSE(IsUtf16Text(text)) << text;
    EXPECT_TRUE(ReadPdn("[White \"\xC8\xE2\xE0\xED\"]\n1. c3-d4 *\n").Ok);
}

TEST_F(ReaderTest, GameTypeMayStandBetweenBlanks) {
    const GameFileRead read = ReadPdn("[GameType \" 25\t\"]\n1. c3-d4 *");
    EXPECT_TRUE(read.Ok) << read.Problem;
}

// Inputs built to exhaust a careless reader: deep nesting, endless tokens,
// counts that promise more than the file holds. Each is refused or read in
// bounded time and memory, with a message short enough for a box.
TEST_F(ReaderTest, HostileInputsAreHandledWithShortMessages) {
    const std::string deep = std::string(100000, '(') + std::string(100000, ')');
    struct Case {
        const char* what;
        std::string text;
        bool pdnOk;
    };
    const Case cases[] = {
        {"deeply nested variations", "1. c3-d4 " + deep + " f6-e5 *", true},
        {"deep variations never closed", "1. c3-d4 " + std::string(100000, '('), false},
        {"endless token", "1. " + std::string(1 << 20, 'c'), false},
        {"endless tag value", "[Event \"" + std::string(1 << 20, 'x'), false},
        {"many tags",
         [] {
             std::string t;
             for (int i = 0; i < 20000; ++i) t += "[Tag" + std::to_string(i) + " \"v\"]\n";
             return t + "*";
         }(),
         true},
        {"nul bytes", std::string("[Event \"a\0b\"]\n1. c3-d4\0 *", 25), false},
        {"promised moves missing", "Korvel v 1.04\n" + std::string(InitialPosition) + "\n\n1\n1\n5\n99\n1\n10000\n",
         false},
    };
    for (const Case& c : cases) {
        const GameFileRead pdn = ReadPdn(c.text);
        const GameFileRead kvg = ReadKvg(c.text);
        EXPECT_EQ(pdn.Ok, c.pdnOk) << c.what << ": " << pdn.Problem;
        EXPECT_FALSE(kvg.Ok) << c.what;
        EXPECT_LT(pdn.Problem.size(), 200u) << c.what;
        EXPECT_LT(kvg.Problem.size(), 200u) << c.what;
    }
}

// Every input a fuzzer ever crashed or hung on stays here: both readers must
// take it without harm.
TEST_F(ReaderTest, InputsThatOnceBrokeTheReadersAreHandled) {
    namespace fs = std::filesystem;
    int inputs = 0;
    for (const auto& entry : fs::recursive_directory_iterator(KORVEL_GAMEFILE_CASES)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ReadKvg(text);
        ReadPdn(text);
        ++inputs;
    }
    SUCCEED() << inputs << " inputs";
}

}  // namespace
