// An opened PDN game's notes: kept with the plies they belong to while the
// record is stepped through, cut with the record by a new move, and written
// back when the game is saved as PDN, with or without its analysis.
#include "engine/move.h"
#include "files/gamefile.h"
#include "flow_fixture.h"
#include "game/gamenotes.h"
#include "notation/fen.h"
#include "notation/pdn.h"

using namespace korvel;
using namespace korvel::test;

namespace {

constexpr const char* Noted =
    "[Event \"Notes\"]\n"
    "[Result \"*\"]\n"
    "{An old game}\n"
    "1. c3-d4!? {the centre [%eval 0.10]} f6-g5 2. "
    "b2-c3 $2 {too slow} (2. d4-c5 b6xd4 3. e3xc5)\n"
    "2... g7-f6 *\n";
// The same with the score before the first move: its first ply is analysed,
// and the game is saved as the analysis writes it.
constexpr const char* NotedAndAnalysed =
    "[Event \"Notes\"]\n"
    "[Result \"*\"]\n"
    "{[%eval 0.00] An old game}\n"
    "1. c3-d4!? {the centre [%eval 0.10]} f6-g5 2. b2-c3 $2 {too slow} (2. "
    "d4-c5 b6xd4 3. e3xc5)\n"
    "2... g7-f6 *\n";

class NotesFlow : public Flow {
protected:
    void OpenNoted(const char* text = Noted) {
        const GameFileRead read = ReadPdn(text);
        ASSERT_TRUE(read.Ok) << read.Problem;
        game_.NewGame(NobodyPlays());
        game_.OpenGame(read.Game);
    }
    GameFile Saved(const char* name) {
        const std::string path = (folder_ / name).string();
        game_.SaveGameTo(path);
        const GameFileRead read = ReadGameFile(path);
        EXPECT_TRUE(read.Ok) << read.Problem;
        return read.Game;
    }
};

TEST_F(NotesFlow, NotesStayWithTheirPliesWhileSteppingAndAreSavedBack) {
    for (const char* text : {Noted, NotedAndAnalysed}) {
        SCOPED_TRACE(text);
        OpenNoted(text);
        EXPECT_EQ(game_.HasReview(), text == NotedAndAnalysed);
        const GameNotes& notes = game_.Notes();
        EXPECT_EQ(ReadableComment(notes.Comment()), "An old game");
        ASSERT_NE(notes.OfPly(1), nullptr);
        EXPECT_EQ(notes.OfPly(1)->Suffix, "!?");
        EXPECT_EQ(ReadableComment(notes.OfPly(1)->Comment), "the centre");
        EXPECT_EQ(notes.OfPly(2), nullptr);
        ASSERT_NE(notes.OfPly(3), nullptr);
        EXPECT_EQ(notes.OfPly(3)->Suffix, "?");
        EXPECT_EQ(notes.OfPly(3)->Variations, (std::vector<std::string>{"2. d4-c5 b6xd4 3. e3xc5"}));

        game_.ShowRecordedPly(0);
        game_.ShowRecordedPly(2);
        ASSERT_NE(game_.Notes().OfPly(3), nullptr);
        EXPECT_EQ(game_.Notes().OfPly(3)->Comment, "too slow");

        const GameFile saved = Saved("kept.pdn");
        EXPECT_EQ(ReadableComment(saved.Comment), "An old game");
        ASSERT_EQ(saved.Notes.size(), 4u);
        EXPECT_EQ(saved.Notes[0].Suffix, "!?") << "a judgement the analysis never makes stays";
        EXPECT_EQ(ReadableComment(saved.Notes[0].Comment), "the centre");
        EXPECT_NE(saved.Notes[0].Comment.find("[%eval 0.10]"), std::string::npos);
        EXPECT_EQ(saved.Notes[2].Suffix, "?");
        EXPECT_EQ(saved.Notes[2].Comment, "too slow");
        EXPECT_EQ(saved.Notes[2].Variations, notes.OfPly(3)->Variations);
        // The copy to paste elsewhere is the same game.
        const GameFileRead pasted = ReadPdn(game_.GamePdnText());
        ASSERT_TRUE(pasted.Ok) << pasted.Problem;
        EXPECT_EQ(pasted.Game.Notes.size(), 4u);
    }
}

TEST_F(NotesFlow, ANewMoveCutsTheNotesOfTheMovesItReplaces) {
    OpenNoted();
    game_.ShowRecordedPly(2);
    Play("b2c3");  // the recorded move again: nothing is cut
    ASSERT_NE(game_.Notes().OfPly(3), nullptr);
    game_.ShowRecordedPly(2);
    Play("g3h4");
    EXPECT_EQ(game_.Notes().OfPly(3), nullptr);
    EXPECT_EQ(game_.Notes().OfPly(1)->Suffix, "!?") << "the notes before the cut stay";
    const GameFile saved = Saved("cut.pdn");
    ASSERT_EQ(saved.Moves.size(), 3u);
    ASSERT_EQ(saved.Notes.size(), 3u);
    EXPECT_TRUE(saved.Notes[2].Empty());
    EXPECT_EQ(saved.Notes[0].Suffix, "!?");
}

TEST_F(NotesFlow, ANewGameOrAGameWithoutNotesHasNone) {
    OpenNoted();
    game_.NewGame(NobodyPlays());
    EXPECT_TRUE(game_.Notes().Empty());
    Play("c3d4");
    const GameFile saved = Saved("plain.pdn");
    EXPECT_TRUE(saved.Notes.empty());
    EXPECT_TRUE(saved.Comment.empty());
}

TEST(ReadableComment, LeavesOutTheCommandsProgramsWriteForEachOther) {
    const std::pair<const char*, const char*> cases[] = {
        {"[%eval 0.35]", ""},
        {"[%eval 0.35] a fine move", "a fine move"},
        {"before [%clk 0:01:00] after", "before after"},
        {"a [bracket] stays", "a [bracket] stays"},
        {"an open [%eval", "an open [%eval"},
        {"", ""},
    };
    for (const auto& [comment, shown] : cases) EXPECT_EQ(ReadableComment(comment), shown) << comment;
}

}  // namespace

namespace {

// Ply 3's variations: a whole line, one whose second move is not legal, one
// with no legal move at all, and one that is not moves.
constexpr const char* Branching =
    "1. c3-d4 f6-g5 2. b2-c3 (2. d4-c5 b6xd4 3. e3xc5) (2. g3-h4 a7-a6) (2. a1-b2) (2. nonsense)\n"
    "2... g7-f6 *\n";

class VariationFlow : public NotesFlow {
protected:
    void OpenBranching() {
        const GameFileRead read = ReadPdn(Branching);
        ASSERT_TRUE(read.Ok) << read.Problem;
        game_.NewGame(NobodyPlays());
        game_.OpenGame(read.Game);
    }
    std::string After(std::int32_t ply) const { return game_.Record()[ply].Position; }
};

TEST_F(VariationFlow, AVariationIsReadFromThePositionBeforeTheMoveItReplaces) {
    OpenBranching();
    const std::vector<PlyVariation> lines = game_.Variations(3);
    ASSERT_EQ(lines.size(), 4u);
    const struct {
        std::size_t moves;
        bool whole;
    } expected[] = {{3, true}, {1, false}, {0, false}, {0, false}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].Moves.size(), expected[i].moves) << lines[i].Text;
        EXPECT_EQ(lines[i].Whole, expected[i].whole) << lines[i].Text;
        EXPECT_FALSE(lines[i].Better);
    }
    EXPECT_EQ(MoveToLongText(lines[0].Moves[0]), "d4c5");
    EXPECT_TRUE(game_.Variations(1).empty());
    EXPECT_TRUE(game_.Variations(99).empty());
}

TEST_F(VariationFlow, SteppedIntoAndOutOfWithTheRecordLeftAsItWas) {
    OpenBranching();
    const std::int32_t length = game_.Record().Length();
    ASSERT_TRUE(game_.EnterVariation(3, 0));
    ASSERT_NE(game_.Variation(), nullptr);
    EXPECT_EQ(game_.Record().Ply(), 2) << "the record waits before the move replaced";
    EXPECT_EQ(game_.Variation()->Step, 1);
    EXPECT_NE(PositionToString(game_.Shown()), After(2));
    EXPECT_EQ(game_.ShownFen(), FenOfPosition(game_.Variation()->Positions[1]));

    game_.ShowVariationStep(99);
    EXPECT_EQ(game_.Variation()->Step, 3);
    // Nothing is played in a variation: it is looked at.
    const Move any = game_.LegalMoves().front();
    game_.ApplyMove(any);
    EXPECT_EQ(game_.Record().Length(), length);
    EXPECT_FALSE(game_.StartAnalysis());
    EXPECT_FALSE(game_.CanHint());

    game_.ShowVariationStep(0);
    EXPECT_EQ(PositionToString(game_.Shown()), After(2));
    game_.LeaveVariation();
    EXPECT_EQ(game_.Variation(), nullptr);
    EXPECT_EQ(PositionToString(game_.Shown()), After(2));

    // Stepping through the record leaves a variation, also to the ply it
    // waited at.
    for (const std::int32_t ply : {4, 2}) {
        ASSERT_TRUE(game_.EnterVariation(3, 1));
        EXPECT_FALSE(game_.Variation()->Line.Whole);
        game_.ShowRecordedPly(ply);
        EXPECT_EQ(game_.Variation(), nullptr);
        EXPECT_EQ(PositionToString(game_.Shown()), After(ply));
    }
}

TEST_F(VariationFlow, AVariationWithoutALegalMoveIsRefusedQuietly) {
    OpenBranching();
    for (const int index : {2, 3, 4, -1}) {
        EXPECT_FALSE(game_.EnterVariation(3, index)) << index;
        EXPECT_EQ(game_.Variation(), nullptr);
        EXPECT_EQ(PositionToString(game_.Shown()), After(game_.Record().Length()));
    }
    // A new game forgets the one shown.
    ASSERT_TRUE(game_.EnterVariation(3, 0));
    game_.NewGame(NobodyPlays());
    EXPECT_EQ(game_.Variation(), nullptr);
}

TEST_F(VariationFlow, TheBetterLineTheAnalysisReadFromTheFileIsListedOnce) {
    const GameFileRead read = ReadPdn("1. c3-d4 f6-g5 2. b2-c3? (2. d4-c5 b6xd4 3. e3xc5) *");
    ASSERT_TRUE(read.Ok);
    game_.OpenGame(read.Game);
    // The file's first variation is the better line a review reads.
    EXPECT_EQ(game_.Variations(3).size(), 1u);
    const GameFileRead plain = ReadPdn("1. c3-d4 f6-g5 2. b2-c3 *");
    game_.OpenGame(plain.Game);
    EXPECT_TRUE(game_.Variations(3).empty());
}

}  // namespace

namespace {

using PlayedVariation = VariationFlow;

TEST_F(PlayedVariation, AMoveFromAnEarlierPlyStartsAVariationSavedAsOne) {
    const GameFileRead read = ReadPdn("1. c3-d4 f6-g5 2. b2-c3 g7-f6 *");
    ASSERT_TRUE(read.Ok);
    game_.OpenGame(read.Game);
    const auto findMove = [&](const char* text) {
        for (const Move& m : game_.LegalMoves())
            if (MoveToLongText(m) == text) return m;
        ADD_FAILURE() << "no move " << text;
        return Move{};
    };
    EXPECT_FALSE(game_.StartVariation(findMove("g3h4"))) << "at the last ply there is nothing to keep";
    game_.ShowRecordedPly(2);
    EXPECT_FALSE(game_.StartVariation(findMove("b2c3"))) << "the record's own move";
    ASSERT_TRUE(game_.StartVariation(findMove("g3h4")));
    EXPECT_EQ(game_.Record().Length(), 4);
    ASSERT_NE(game_.Variation(), nullptr);
    EXPECT_EQ(game_.Variation()->Step, 1);
    game_.ApplyMove(findMove("b6a5"));
    game_.ApplyMove(game_.LegalMoves().front());
    EXPECT_EQ(game_.Record().Length(), 4) << "the record stays whole";
    ASSERT_NE(game_.Notes().OfPly(3), nullptr);
    const std::vector<std::string> made = game_.Notes().OfPly(3)->Variations;
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].rfind("2. g3-h4 b6-a5 3. ", 0), 0u) << made[0];
    // Back a step, another move: the rest of the variation gives way.
    game_.ShowVariationStep(1);
    game_.ApplyMove(findMove("g7f6"));
    EXPECT_EQ(game_.Notes().OfPly(3)->Variations, (std::vector<std::string>{"2. g3-h4 g7-f6"}));
    // Stepping along the variation's own move is no change.
    game_.ShowVariationStep(1);
    game_.ApplyMove(findMove("g7f6"));
    EXPECT_EQ(game_.Variation()->Step, 2);
    EXPECT_EQ(game_.Notes().OfPly(3)->Variations.size(), 1u);

    game_.LeaveVariation();
    const std::string path = (folder_ / "variation.pdn").string();
    game_.SaveGameTo(path);
    const GameFileRead saved = ReadGameFile(path);
    ASSERT_TRUE(saved.Ok) << saved.Problem;
    EXPECT_EQ(saved.Game.Moves.size(), read.Game.Moves.size());
    ASSERT_EQ(saved.Game.Notes.size(), 4u);
    EXPECT_EQ(saved.Game.Notes[2].Variations, (std::vector<std::string>{"2. g3-h4 g7-f6"}));
}

}  // namespace

namespace {

using BetterLine = VariationFlow;

// 4. d2-e3 (ply 7) leaves the man on f4 to be taken for nothing; the
// analysis's better line is a variation to step into like the file's.
TEST_F(BetterLine, TheAnalysisBetterLineIsAVariationOfTheMarkedMove) {
    const GameFileRead read = ReadPdn("1. e3-f4 b6-a5 2. c3-d4 a7-b6 3. d4-c5 b6xd4 4. d2-e3 *");
    ASSERT_TRUE(read.Ok);
    game_.OpenGame(read.Game);
    ASSERT_TRUE(game_.StartReview({DefaultReviewTimeMs, 8}));
    ASSERT_TRUE(view_.RunTasksUntil([&] { return !game_.Reviewing(); }));
    ASSERT_EQ(game_.Review().Plies[6].Mark, MoveMark::Blunder);
    const std::vector<PlyVariation> lines = game_.Variations(7);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].Better);
    ASSERT_FALSE(lines[0].Moves.empty());
    EXPECT_EQ(MoveToLongText(lines[0].Moves[0]), "f4e5");
    ASSERT_TRUE(game_.EnterVariation(7, 0));
    ASSERT_GE(lines[0].Moves.size(), 2u);
    // Only the file's own variations take the player's moves.
    const std::string shown = PositionToString(game_.Shown());
    for (const Move& m : game_.LegalMoves())
        if (!SameMove(m, lines[0].Moves[1])) {
            game_.ApplyMove(m);
            break;
        }
    EXPECT_EQ(game_.Variation()->Step, 1);
    EXPECT_EQ(PositionToString(game_.Shown()), shown);
    EXPECT_EQ(game_.Notes().OfPly(7), nullptr);
}

}  // namespace
