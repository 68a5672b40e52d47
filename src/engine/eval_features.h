// The trained evaluation: a weighted sum of features a draughts player
// names (material, tempo, flanks, back-rank guards, central and supported
// men, runaway men, kings' mobility and the long diagonal, and the men's
// arrangement in nine 4x4 regions of the board), with weights fitted to the
// results of the engine's own games (engine/trained_weights.h).
//
// It is linear in its weights: EvaluateTrained(p) is the dot product of the
// weights with ExtractFeatures(p), divided by FeatureDivisor and truncated
// toward zero, so the fit and the search score alike. Material is weighed by
// the pieces left; most other terms are tapered: a middle-game and an endgame
// weight, mixed by the pieces left on the board. Side-to-move relative and
// scaled to follow the classic Evaluate's scores (a man about 100), so that
// the search's margins keep their meaning; the selective search chooses
// between the two (SearchOptions::Eval).
#pragma once

#include <cstdint>

#include "engine/position.h"

namespace korvel {

// The weights' places. Mg/Eg pairs are the tapered terms. Material is
// weighed by the pieces left on the board, in buckets of four (1-4, 5-8, ...,
// 21-24): what a man or a king is worth changes as the board empties, and not
// along a straight line.
constexpr int MaterialBuckets = 6;
// clang-format off
enum TrainedFeature : int {
    Men1 = 0,                             // men, by bucket
    Kings1 = Men1 + MaterialBuckets,      // kings, by bucket
    TempoMg = Kings1 + MaterialBuckets,   // sum of the men's rows advanced
    TempoEg,
    FlankMg, FlankEg,          // |men on files a-d - men on files e-h|
    GuardMg, GuardEg,          // men still on their own first row
    CenterMg, CenterEg,        // men on c5, e5, d4, f4 (mirrored for Black)
    OutpostMg, OutpostEg,      // men on rows 4-6, off the edge, both squares behind held
    Runaway1, Runaway2, Runaway3,  // men 1, 2, 3 rows from crowning, no enemy piece ahead
    KingDiagonalMg, KingDiagonalEg,  // kings on the long diagonal a1-h8
    KingMobilityMg, KingMobilityEg,  // empty squares the kings reach in one move
    SideToMoveMg, SideToMoveEg,
    DenseFeatureCount
};

// Men-only patterns: nine overlapping 4x4 blocks of the board (8 playable
// squares each), each square empty, White man or Black man.
constexpr int PatternRegions = 9;
constexpr int PatternStates = 6561;  // 3^8
constexpr int PatternBase = DenseFeatureCount;
constexpr int TrainedFeatureCount = PatternBase + PatternRegions * PatternStates;

// A feature's value is its count times the phase share: count * phase for
// a middle-game term, count * (PhaseScale - phase) for an endgame one,
// count * PhaseScale for an untapered one (material, runaways, patterns).
// Weights are kept in quarter units, so the weighted sum is divided by
// PhaseScale * 4.
constexpr int PhaseScale = 24;
constexpr int WeightUnit = 4;
constexpr int FeatureDivisor = PhaseScale * WeightUnit;

// The feature groups, each a run of places (for the fit's reports and its
// leave-one-out runs).
struct FeatureGroup {
    const char* Name;
    int First;
    int End;  // one past the last
};
constexpr FeatureGroup TrainedFeatureGroups[] = {
    {"material", Men1, TempoMg},        {"tempo", TempoMg, FlankMg},
    {"flank", FlankMg, GuardMg},         {"guard", GuardMg, CenterMg},
    {"center", CenterMg, OutpostMg},     {"outpost", OutpostMg, Runaway1},
    {"runaway", Runaway1, KingDiagonalMg}, {"kings", KingDiagonalMg, SideToMoveMg},
    {"side", SideToMoveMg, DenseFeatureCount}, {"patterns", PatternBase, TrainedFeatureCount},
};
// clang-format on

// The nonzero features of a position, for the side to move. At most
// DenseFeatureCount + PatternRegions of them.
struct FeatureList {
    static constexpr int Capacity = DenseFeatureCount + PatternRegions;
    int Count = 0;
    std::int32_t Index[Capacity];
    std::int32_t Value[Capacity];
};

// False, and an empty list, for the positions the evaluation scores by rule
// rather than by weights: a side without pieces, and kings alone with at most
// one more on either side.
bool ExtractFeatures(const Position& position, FeatureList& features);

// The score of a position for the side to move; ±WinScore when a side has no
// pieces, 0 for kings alone at most one apart. No allocation.
std::int32_t EvaluateTrained(const Position& position);
// The same with the position's masks already read (ReadMasks).
std::int32_t EvaluateTrained(const Position& position, const BoardMasks& masks);

// A pattern's place seen from the other side: the board turned half round
// and the colours swapped. Its weight is the negated weight of the original;
// a pattern that is its own mirror (Mirror(i) == i) weighs nothing.
// Constant, for the weights' tables are built at compile time.
constexpr int MirrorPatternFeature(int index) {
    const int region = (index - PatternBase) / PatternStates;
    int state = (index - PatternBase) % PatternStates;
    // Square j of a region is square 7 - j of the mirrored region, its man
    // of the other colour: the state's base-3 digits reversed, 1 and 2
    // swapped.
    int mirrored = 0;
    for (int j = 0; j < 8; ++j) {
        const int digit = state % 3;
        state /= 3;
        mirrored = mirrored * 3 + (digit == 0 ? 0 : 3 - digit);
    }
    return PatternBase + (PatternRegions - 1 - region) * PatternStates + mirrored;
}

}  // namespace korvel
