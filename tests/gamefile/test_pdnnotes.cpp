// What PDN writes about the moves besides the moves: suffixes, comments and
// variations are kept by the reader, written again by the writer, and never
// make a game that was read before unreadable.
#include <algorithm>

#include "gamefile_helpers.h"
#include "notation/pdn.h"

using namespace korvel;
using namespace korvel::test;

namespace {

using PdnNotesTest = GameFileTest;

std::string OnOneLine(std::string text) {
    std::erase(text, '\r');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Every kind of note older readers passed over, in the places files put
// them: a comment before the first move, suffixes on and apart from the
// move, NAGs, comments spread over lines, nested variations with comments
// of their own, and Black's move numbered again after them.
constexpr const char* Annotated =
    "[Event \"Notes\"]\n"
    "[Result \"*\"]\n"
    "{ An old game,\n   with notes }\n"
    "1. c3-d4! {[%eval 0.10]} f6-g5 ?! $6\n"
    "2. b2-c3 $2 (2. d4-c5 b6xd4 3. e3xc5 {the exchange (again)} (3. e3-f4 g5xe3)) { [%eval -0.05] }\n"
    "2... g7-f6!? (2... g5-h4) 3. a1-b2 *\n";

TEST_F(PdnNotesTest, ReaderKeepsSuffixesCommentsAndVariationsPerMove) {
    const GameFileRead read = ReadPdn(Annotated);
    ASSERT_TRUE(read.Ok) << read.Problem;
    const GameFile& game = read.Game;
    EXPECT_EQ(MoveKeys(game.Moves), (std::vector<std::string>{"c3d4", "f6g5", "b2c3", "g7f6", "a1b2"}));
    EXPECT_EQ(game.Comment, "An old game, with notes");
    ASSERT_EQ(game.Notes.size(), 5u);
    EXPECT_EQ(game.Notes[0].Suffix, "!");
    EXPECT_EQ(game.Notes[0].Comment, "[%eval 0.10]");
    EXPECT_EQ(game.Notes[1].Suffix, "?!");  // the written suffix, not the NAG after it
    EXPECT_EQ(game.Notes[2].Suffix, "?");   // $2
    EXPECT_EQ(game.Notes[2].Comment, "[%eval -0.05]");
    EXPECT_EQ(game.Notes[2].Variations,
              (std::vector<std::string>{"2. d4-c5 b6xd4 3. e3xc5 {the exchange (again)} (3. e3-f4 g5xe3)"}));
    EXPECT_EQ(game.Notes[3].Suffix, "!?");
    EXPECT_EQ(game.Notes[3].Variations, (std::vector<std::string>{"2... g5-h4"}));
    EXPECT_TRUE(game.Notes[4].Empty());
}

TEST_F(PdnNotesTest, WriterPutsTheNotesBackSoThatTheyReadTheSame) {
    const GameFileRead read = ReadPdn(Annotated);
    ASSERT_TRUE(read.Ok) << read.Problem;
    const std::string text = PdnText(read.Game, PdnHeader{});
    EXPECT_NE(OnOneLine(text).find("1. c3-d4! {[%eval 0.10]} 1... f6-g5?! 2. b2-c3? {[%eval -0.05]} (2. d4-c5"),
              std::string::npos)
        << text;
    const GameFileRead again = ReadPdn(text);
    ASSERT_TRUE(again.Ok) << again.Problem << "\n" << text;
    EXPECT_EQ(MoveKeys(again.Game.Moves), MoveKeys(read.Game.Moves));
    EXPECT_EQ(again.Game.Comment, read.Game.Comment);
    ASSERT_EQ(again.Game.Notes.size(), read.Game.Notes.size());
    for (std::size_t k = 0; k < read.Game.Notes.size(); ++k) {
        EXPECT_EQ(again.Game.Notes[k].Suffix, read.Game.Notes[k].Suffix) << k;
        EXPECT_EQ(again.Game.Notes[k].Comment, read.Game.Notes[k].Comment) << k;
        EXPECT_EQ(again.Game.Notes[k].Variations, read.Game.Notes[k].Variations) << k;
    }
}

// A ; comment runs to the end of its line, in a variation too: a ) in it
// neither ends the variation nor leaves the rest of the comment to be read
// as moves, any more than in braces. An escape line in a variation is
// passed over the same way. The variation is kept on one line, so its ;
// comment is kept in braces and the game is written again whole.
TEST_F(PdnNotesTest, ACommentInAVariationEndsOnlyWhereItsKindOfCommentEnds) {
    struct Case {
        const char* what;
        const char* text;
        const char* variation;
    };
    const Case cases[] = {
        {"; comment", "1. c3-d4 ( 1. a3-b4 ; a ) here\n) f6-g5 *", "1. a3-b4 {a ) here}"},
        {"; comment, CR line end", "1. c3-d4 ( 1. a3-b4 ; a ) here\r) f6-g5 *", "1. a3-b4 {a ) here}"},
        {"; comment with a brace", "1. c3-d4 ( 1. a3-b4 ; a { ) } here\n) f6-g5 *", "1. a3-b4 {a { ) here}"},
        {"braces", "1. c3-d4 ( 1. a3-b4 { a ) here\n} ) f6-g5 *", "1. a3-b4 { a ) here }"},
        {"escape line", "1. c3-d4 ( 1. a3-b4\n% a ) here\n) f6-g5 *", "1. a3-b4"},
        {"nested", "1. c3-d4 ( 1. a3-b4 ( 1. e3-f4 ; ) )\n) ; (\n) f6-g5 *", "1. a3-b4 ( 1. e3-f4 {) )} ) {(}"},
    };
    for (const Case& c : cases) {
        const GameFileRead read = ReadPdn(c.text);
        ASSERT_TRUE(read.Ok) << c.what << ": line " << read.Line << ": " << read.Problem;
        EXPECT_EQ(MoveKeys(read.Game.Moves), (std::vector<std::string>{"c3d4", "f6g5"})) << c.what;
        ASSERT_EQ(read.Game.Notes.size(), 2u) << c.what;
        EXPECT_EQ(read.Game.Notes[0].Variations, (std::vector<std::string>{c.variation})) << c.what;
        const std::string text = PdnText(read.Game, PdnHeader{});
        const GameFileRead again = ReadPdn(text);
        ASSERT_TRUE(again.Ok) << c.what << ": " << again.Problem << "\n" << text;
        EXPECT_EQ(again.Game.Notes[0].Variations, read.Game.Notes[0].Variations) << c.what << "\n" << text;
    }
}

TEST_F(PdnNotesTest, AGameWithoutNotesHasNoneAndNotesThatCannotBeWrittenWhollyAreLeftOut) {
    const GameFileRead plain = ReadPdn("1. c3-d4 f6-g5 *");
    ASSERT_TRUE(plain.Ok);
    EXPECT_TRUE(plain.Game.Notes.empty());
    EXPECT_TRUE(plain.Game.Comment.empty());

    // Notes made by a caller: a } would end the comment early, an unpaired
    // parenthesis would swallow the moves after it; fewer notes than moves
    // leave the rest bare.
    GameFile game = plain.Game;
    game.Notes.resize(1);
    game.Notes[0].Comment = "a } b";
    game.Notes[0].Variations = {"1. a3-b4 (", "1. e3-f4"};
    const std::string text = PdnText(game, PdnHeader{});
    EXPECT_NE(text.find("1. c3-d4 {a b} (1. e3-f4) 1... f6-g5 *"), std::string::npos) << text;
    const GameFileRead again = ReadPdn(text);
    ASSERT_TRUE(again.Ok) << again.Problem;
    EXPECT_EQ(again.Game.Moves.size(), 2u);
}

}  // namespace
