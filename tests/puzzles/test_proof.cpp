// The proof of a puzzle and its themes: a unique shot proved and proved
// again from its stored line, a second solution refused (by the search and
// by the tables), a stored line that stops short or plays a wrong move
// refused, and each theme told on a small line of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/keys.h"
#include "notation/pdn.h"
#include "puzzles/mining.h"
#include "puzzles/proof.h"
#include "puzzles/theme.h"
#include "tables/probe.h"

#ifndef KORVEL_TABLES_DIR
#error "KORVEL_TABLES_DIR must name the build's endgame tables"
#endif

using namespace korvel;
using namespace korvel::puzzles;

namespace {

struct Fixture {
    Position start;
    std::vector<Move> line;
};

// A position and a line given as PDN: the FEN and the moves.
Fixture Read(const std::string& fen, const std::string& moves) {
    InitPieceKeys();
    const GameFileRead read = ReadPdn("[FEN \"" + fen + "\"]\n" + moves + " *\n");
    EXPECT_TRUE(read.Ok) << fen << " " << moves << ": " << read.Problem;
    Fixture fixture;
    SetPosition(fixture.start, read.Game.StartPosition);
    fixture.line = read.Game.Moves;
    return fixture;
}

std::string LineText(const Position& start, const std::vector<Move>& line) {
    Position pos = start;
    std::string text;
    for (const Move& m : line) {
        if (!text.empty()) text += ' ';
        text += PdnMoveText(pos, m);
        MakeMove(pos, m);
    }
    return text;
}

const tables::TableSet& Tables() {
    static const tables::TableSet set({KORVEL_TABLES_DIR});
    return set;
}

// Black gives a man on f4 and takes two back with h4xh8; the only move
// that wins a man, and a search of a few plies does not see it.
constexpr const char* ShotFen = "B:Wh6,c3,e3,d2,f2,a1:Bb8,e7,f6,c5,h4";
constexpr const char* ShotLine = "1... f6-e5 2. h6-g7 e5-f4 3. e3xg5 h4xh8";

TEST(PuzzleProof, AUniqueShotIsProvedAndItsStoredLineProvesAgain) {
    // Without tables: the search alone proves it, whatever tables a build has.
    Prover prover(nullptr);
    const Fixture shot = Read(ShotFen, ShotLine);
    const Proof built = prover.Prove(shot.start);
    ASSERT_TRUE(built.Ok) << built.Problem;
    EXPECT_EQ(LineText(shot.start, built.Line), "f6-e5 h6-g7 e5-f4 e3xg5 h4xh8");
    EXPECT_EQ(built.FinalGain, ManScore);
    EXPECT_GE(built.FirstScore - built.SecondScore, SecondSolutionMargin);
    EXPECT_EQ(ThemeOf(shot.start, built.Line, built.Ending), Theme::Shot);
    const Proof again = prover.Prove(shot.start, &shot.line);
    EXPECT_TRUE(again.Ok) << again.Problem;
}

TEST(PuzzleProof, ASecondSolutionIsRefusedByTheSearchTheTablesAndTheDeeperSearch) {
    struct Case {
        const char* fen;
        bool tables;
        const char* problem;
    };
    const Case cases[] = {
        // Black's b4-a3 and d2-e1 both keep a man more (scores 102 and 108).
        {"B:WKe5,h4:Bh6,b4,d2", false, "ply 1: second solution"},
        // White's f2-e3 and h4-g5 both win the ending.
        {"W:Wh4,f2,g1:Bc5", true, "ply 1: second solution"},
        // The full-width searches of the proof see one way, e1-g3; the
        // selective search a few plies deeper sees e1-h4 win as much.
        {"W:Wh6,c1,Ke1,g1:BKh8,d6,a3", false, "ply 1: the deeper search finds a second solution"},
    };
    for (const Case& c : cases) {
        Prover prover(c.tables ? &Tables() : nullptr);
        const Fixture fixture = Read(c.fen, "");
        const Proof proof = prover.Prove(fixture.start);
        EXPECT_FALSE(proof.Ok) << c.fen;
        EXPECT_TRUE(proof.SecondSolution) << c.fen << ": " << proof.Problem;
        EXPECT_EQ(proof.FailedPly, 0) << c.fen;
        EXPECT_NE(proof.Problem.find(c.problem), std::string::npos) << c.fen << ": " << proof.Problem;
    }
}

TEST(PuzzleProof, AStoredLineThatIsShortWrongOrIllegalIsRefused) {
    Prover prover(nullptr);
    struct Case {
        const char* moves;
        const char* problem;
    };
    const Case cases[] = {
        // Stopped before the capture that wins the man back.
        {"1... f6-e5 2. h6-g7 e5-f4 3. e3xg5", "ends on the defender's move"},
        {"1... f6-e5 2. h6-g7 e5-f4", "before its gain is plain"},
        // A man given for nothing.
        {"1... c5-d4 2. e3xc5", "wins no material"},
    };
    for (const Case& c : cases) {
        const Fixture fixture = Read(ShotFen, c.moves);
        const Proof proof = prover.Prove(fixture.start, &fixture.line);
        EXPECT_FALSE(proof.Ok) << c.moves;
        EXPECT_NE(proof.Problem.find(c.problem), std::string::npos) << c.moves << ": " << proof.Problem;
    }
}

TEST(PuzzleProof, AnEndingIsProvedByTheTablesWithTheOnlyWinningMoves) {
    Prover prover(&Tables());
    const Fixture ending = Read("B:Wf4,a3:Bd8,c3", "1... c3-d2");
    const Proof proof = prover.Prove(ending.start);
    ASSERT_TRUE(proof.Ok) << proof.Problem;
    EXPECT_TRUE(proof.Ending);
    EXPECT_EQ(PdnMoveText(ending.start, proof.Line.front()), "c3-d2");
    EXPECT_EQ(proof.Line.size() % 2, 1u);
    EXPECT_EQ(ThemeOf(ending.start, proof.Line, true), Theme::Ending);
}

TEST(PuzzleTheme, EachThemeIsToldOnItsOwnLine) {
    struct Case {
        const char* fen;
        const char* moves;
        Theme theme;
    };
    const Case cases[] = {
        {ShotFen, ShotLine, Theme::Shot},
        // Black's king is walled in: its only move gives the man on g3.
        {"W:WKd8,a3,g1:Bh4,g3,h2", "1. d8-b6 g3-f2 2. g1xe3", Theme::Lock},
        // Left with no move at all: a3 is blocked by b2 and c1.
        {"W:Wb2,c1,h2:Ba3", "1. h2-g3", Theme::Lock},
        {"W:Wh6,a5,b2:Bd6,c5,d4,h4", "1. h6-g7 d4-e3 2. g7-f8", Theme::Breakthrough},
        {"W:Wh6,f4,c1:Ba7,a5,d4,h4", "1. h6-g7 d4-e3 2. f4xd2", Theme::Other},
    };
    for (const Case& c : cases) {
        const Fixture fixture = Read(c.fen, c.moves);
        EXPECT_EQ(ThemeName(ThemeOf(fixture.start, fixture.line, false)), ThemeName(c.theme)) << c.fen;
    }
}

TEST(PuzzleMining, APlainWinIsTooEasyAndAHiddenShotIsKept) {
    Prover prover(nullptr);
    // Black's man more shows in a search of two plies.
    const MineResult plain = MineCandidate(prover, {".........bb..bb.....ww......w...b", "fixture"});
    EXPECT_FALSE(plain.Kept);
    EXPECT_EQ(plain.Reason, "a quick search finds it");
    const Fixture shot = Read(ShotFen, ShotLine);
    const MineResult kept = MineCandidate(prover, {PositionToString(shot.start), "fixture"});
    ASSERT_TRUE(kept.Kept) << kept.Reason;
    EXPECT_EQ(kept.Made.PuzzleTheme, Theme::Shot);
    EXPECT_EQ(LineText(shot.start, kept.Made.Line), LineText(shot.start, shot.line));
    EXPECT_GT(kept.Made.Found, QuickDepth);
    EXPECT_EQ(kept.Made.Band, BandOfDepth(kept.Made.Found));
}

}  // namespace
