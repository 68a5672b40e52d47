#include "engine/eval_features.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "engine/eval.h"
#include "engine/eval_rules.h"
#include "engine/trained_weights.h"

namespace korvel {

namespace {

// Row of a cell counted from row 8 (0) down to row 1 (7), and its file
// (a = 0 .. h = 7); -1 for border cells.
constexpr int CellRow(int cell) {
    if (!IsPlayableCell(cell)) return -1;
    const int block = (cell - 5) / 9;
    return 2 * block + ((cell - 5 - 9 * block) >= 4 ? 1 : 0);
}
constexpr int CellFile(int cell) {
    for (int file = 0; file < 8; ++file)
        for (int k = 0; k < 4; ++k)
            if (FileCells[file][k] == cell) return file;
    return -1;
}

constexpr std::uint64_t Bit(int cell) { return std::uint64_t{1} << cell; }
inline int Count(std::uint64_t mask) { return __builtin_popcountll(mask); }

template <class Test>
constexpr std::uint64_t CellsWhere(Test test) {
    std::uint64_t mask = 0;
    for (int cell = 0; cell < BoardCells; ++cell)
        if (IsPlayableCell(cell) && test(cell)) mask |= Bit(cell);
    return mask;
}

// Everything below is seen from White, whose men move toward row 8 (the
// lower cell numbers); Black's masks are these turned half round (SideView).
constexpr std::uint64_t RowMask(int row) {
    return CellsWhere([row](int c) { return CellRow(c) == row; });
}
// The cells whose rows advanced (7 - row) have bit k set: the tempo is the
// sum of three counts, not of seven.
constexpr std::uint64_t AdvanceBit(int k) {
    return CellsWhere([k](int c) { return ((7 - CellRow(c)) >> k) & 1; });
}
constexpr std::uint64_t AdvanceBit0 = AdvanceBit(0), AdvanceBit1 = AdvanceBit(1), AdvanceBit2 = AdvanceBit(2);
constexpr std::uint64_t FirstRowMask = RowMask(7);
constexpr std::uint64_t QueensideMask = CellsWhere([](int c) { return CellFile(c) < 4; });
constexpr std::uint64_t CenterMask = Bit(19) | Bit(20) | Bit(24) | Bit(25);  // c5 e5 d4 f4
constexpr std::uint64_t OutpostMask =
    CellsWhere([](int c) { return CellRow(c) >= 2 && CellRow(c) <= 4 && CellFile(c) > 0 && CellFile(c) < 7; });
constexpr std::uint64_t RunawayRowsMask = RowMask(1) | RowMask(2) | RowMask(3);
constexpr std::uint64_t LongDiagonalMask = Bit(8) | Bit(12) | Bit(16) | Bit(20) | Bit(24) | Bit(28) | Bit(32) | Bit(36);

// The squares ahead of a man that an enemy piece could hold to stop it: the
// widening cone toward row 8.
struct ConeTable {
    std::uint64_t Ahead[BoardCells];
};
constexpr ConeTable MakeCones() {
    ConeTable table{};
    for (int cell = 0; cell < BoardCells; ++cell) {
        if (!IsPlayableCell(cell)) continue;
        const int row = CellRow(cell);
        const int file = CellFile(cell);
        table.Ahead[cell] = CellsWhere([row, file](int c) {
            const int rows = row - CellRow(c);
            const int files = CellFile(c) - file;
            return rows > 0 && files <= rows && -files <= rows;
        });
    }
    return table;
}
constexpr ConeTable Cones = MakeCones();

// The cells a king slides over from a cell to the board's edge, one mask for
// each of the four directions (-5, -4, 4, 5 cells a step).
constexpr int KingSteps[4] = {-5, -4, 4, 5};
struct RayTable {
    std::uint64_t Of[BoardCells][4];
};
constexpr RayTable MakeRays() {
    RayTable table{};
    for (int cell = 0; cell < BoardCells; ++cell) {
        if (!IsPlayableCell(cell)) continue;
        for (int d = 0; d < 4; ++d)
            for (int to = cell + KingSteps[d]; to >= 0 && to < BoardCells && IsPlayableCell(to); to += KingSteps[d])
                table.Of[cell][d] |= Bit(to);
    }
    return table;
}
constexpr RayTable Rays = MakeRays();

// The empty cells a king on `cell` reaches before the first piece or the
// edge in each direction.
inline int KingReach(int cell, std::uint64_t empty) {
    const std::uint64_t* rays = Rays.Of[cell];
    int reach = 0;
    for (int d = 0; d < 2; ++d) {
        // Toward lower cells the nearest stop is the highest; cell 0 is never
        // on a ray, so marking it stands for the edge.
        const std::uint64_t stops = (rays[d] & ~empty) | 1;
        const int nearest = 63 - __builtin_clzll(stops);
        reach += Count(rays[d] & (~std::uint64_t{0} << nearest << 1));
    }
    for (int d = 2; d < 4; ++d) {
        // Toward higher cells it is the lowest; bit 63 stands for the edge.
        const std::uint64_t stops = (rays[d] & ~empty) | (std::uint64_t{1} << 63);
        reach += Count(rays[d] & ((stops & (0 - stops)) - 1));
    }
    return reach;
}

// The pattern regions lie in three bands of four rows (rows 8-5, 6-3, 4-1),
// three regions a band (files a-d, c-f, e-h). A band's first two rows are
// eight consecutive cells from its base and its last two rows eight more from
// base + 9, so one byte holds each pair of rows; a region's four cells of a
// pair are bits f, f+1, f+4 and f+5 of the byte, for its place f in the band.
// Square j of a region (0..7: the two cells of each row, row by row) is its
// base-3 digit j: 0 empty, 1 White man, 2 Black man.
constexpr int BandBase[3] = {5, 14, 23};

// The base-3 digits 0..3 of region f that a byte of a pair of rows gives
// (a 1 for each bit; the second pair of rows gives digits 4..7, 81 times).
struct RegionDigitTable {
    std::uint16_t Of[3][256];
};
constexpr RegionDigitTable MakeRegionDigits() {
    RegionDigitTable table{};
    for (int f = 0; f < 3; ++f)
        for (int bits = 0; bits < 256; ++bits) {
            const int places[4] = {f, f + 1, f + 4, f + 5};
            int value = 0;
            int power = 1;
            for (const int place : places) {
                if (bits & (1 << place)) value += power;
                power *= 3;
            }
            table.Of[f][bits] = static_cast<std::uint16_t>(value);
        }
    return table;
}
constexpr RegionDigitTable RegionDigits = MakeRegionDigits();

// The same digits of all three regions of a band at once, region f in the
// 16-bit lane f of one word. A lane's state, low pair plus 81 times the high
// pair, each White's digits plus twice Black's, is below 3^8 and so never
// carries into the next: a band's three states take four loads and one
// multiply.
struct PackedDigitTable {
    std::uint64_t Of[256];
};
constexpr PackedDigitTable MakePackedDigits() {
    PackedDigitTable table{};
    for (int bits = 0; bits < 256; ++bits)
        for (int f = 0; f < 3; ++f) table.Of[bits] |= std::uint64_t{RegionDigits.Of[f][bits]} << (16 * f);
    return table;
}
constexpr PackedDigitTable PackedDigits = MakePackedDigits();

// A mask turned half round: cell x goes to 44 - x.
constexpr std::uint64_t TurnHalfRound(std::uint64_t mask) {
    std::uint64_t turned = 0;
    for (int cell = 0; cell < BoardCells; ++cell)
        if ((mask >> cell) & 1) turned |= Bit(BoardCells - 1 - cell);
    return turned;
}

// The masks one side's counts read, seen from that side: White's as they
// stand, Black's turned half round, so that Black's pieces are counted where
// they stand instead of turning the board on every evaluation.
struct SideView {
    std::uint64_t Advance0, Advance1, Advance2, FirstRow, Center, Outposts, RunawayRows;
    std::uint64_t Ahead[BoardCells];       // the cone ahead of a man on the cell
    std::int8_t RunawayPlace[BoardCells];  // a runaway man's rows from crowning, less one
};
constexpr SideView MakeView(bool black) {
    SideView view{};
    const auto seen = [black](std::uint64_t mask) { return black ? TurnHalfRound(mask) : mask; };
    view.Advance0 = seen(AdvanceBit0);
    view.Advance1 = seen(AdvanceBit1);
    view.Advance2 = seen(AdvanceBit2);
    view.FirstRow = seen(FirstRowMask);
    view.Center = seen(CenterMask);
    view.Outposts = seen(OutpostMask);
    view.RunawayRows = seen(RunawayRowsMask);
    for (int cell = 0; cell < BoardCells; ++cell) {
        if (!IsPlayableCell(cell)) continue;
        const int own = black ? BoardCells - 1 - cell : cell;
        view.Ahead[cell] = seen(Cones.Ahead[own]);
        view.RunawayPlace[cell] = static_cast<std::int8_t>(CellRow(own) - 1);
    }
    return view;
}
constexpr SideView WhiteView = MakeView(false);
constexpr SideView BlackView = MakeView(true);

// One side's counts.
struct SideTerms {
    int Men, Kings, Tempo, Flank, Guards, Center, Outposts, Runaways[3], KingDiagonal, KingMobility;
};

// Counts one side's pieces where they stand, by its view. The terms that
// look the same turned half round (the flanks' difference, the long
// diagonal, a king's reach) need no view.
template <bool Black>
inline SideTerms CountSide(std::uint64_t men, std::uint64_t kings, std::uint64_t enemy, std::uint64_t empty) {
    constexpr const SideView& view = Black ? BlackView : WhiteView;
    SideTerms t{};
    t.Men = Count(men);
    t.Kings = Count(kings);
    t.Tempo = Count(men & view.Advance0) + 2 * Count(men & view.Advance1) + 4 * Count(men & view.Advance2);
    t.Flank = std::abs(2 * Count(men & QueensideMask) - t.Men);
    t.Guards = Count(men & view.FirstRow);
    t.Center = Count(men & view.Center);
    // An outpost's two squares behind it, toward its own first row.
    const std::uint64_t own = men | kings;
    const std::uint64_t behind = Black ? (own << 4) & (own << 5) : (own >> 4) & (own >> 5);
    t.Outposts = Count(men & view.Outposts & behind);
    for (std::uint64_t b = men & view.RunawayRows; b != 0; b &= b - 1) {
        const int cell = __builtin_ctzll(b);
        if ((view.Ahead[cell] & enemy) == 0) ++t.Runaways[view.RunawayPlace[cell]];
    }
    if (kings != 0) {
        t.KingDiagonal = Count(kings & LongDiagonalMask);
        for (std::uint64_t b = kings; b != 0; b &= b - 1) t.KingMobility += KingReach(__builtin_ctzll(b), empty);
    }
    return t;
}

// The weighing a position gives its features: the side to move's sign and
// the shares of a tapered term's middle-game and endgame weights.
struct Weighing {
    int Sign, Mg, Eg;
};
inline Weighing WeighingOf(const Position& position) {
    const int pieces = position.WhiteCount + position.BlackCount;
    const int mg = pieces < PhaseScale ? pieces : PhaseScale;
    return {position.SideToMove == 0 ? 1 : -1, mg, PhaseScale - mg};
}

// Hands every feature of the position to the sink as White's count less
// Black's: sink.Tapered(mgPlace, difference) for a tapered pair,
// sink.Flat(place, difference) for an untapered term and
// sink.Pattern(region, state) for each region's pattern. The one
// description of the features: the evaluation and the extraction both read
// it, so they cannot disagree.
template <class Sink>
inline void VisitFeatures(const Position& position, const BoardMasks& masks, Sink& sink) {
    const int pieces = position.WhiteCount + position.BlackCount;
    const std::uint64_t whiteMen = masks.white & ~masks.kings;
    const std::uint64_t blackMen = masks.black & ~masks.kings;
    const SideTerms white = CountSide<false>(whiteMen, masks.white & masks.kings, masks.black, masks.empty);
    const SideTerms black = CountSide<true>(blackMen, masks.black & masks.kings, masks.white, masks.empty);
    const int bucket = pieces > 0 ? (pieces - 1) / 4 < MaterialBuckets ? (pieces - 1) / 4 : MaterialBuckets - 1 : 0;
    sink.Flat(Men1 + bucket, white.Men - black.Men);
    sink.Flat(Kings1 + bucket, white.Kings - black.Kings);
    sink.Tapered(TempoMg, white.Tempo - black.Tempo);
    sink.Tapered(FlankMg, white.Flank - black.Flank);
    sink.Tapered(GuardMg, white.Guards - black.Guards);
    sink.Tapered(CenterMg, white.Center - black.Center);
    sink.Tapered(OutpostMg, white.Outposts - black.Outposts);
    for (int i = 0; i < 3; ++i) sink.Flat(Runaway1 + i, white.Runaways[i] - black.Runaways[i]);
    sink.Tapered(KingDiagonalMg, white.KingDiagonal - black.KingDiagonal);
    sink.Tapered(KingMobilityMg, white.KingMobility - black.KingMobility);
    // The move is worth the same to either side: in White's view, +1 when
    // White moves and -1 when Black does.
    sink.Tapered(SideToMoveMg, position.SideToMove == 0 ? 1 : -1);

    for (int band = 0; band < 3; ++band) {
        const std::uint64_t whiteBand = whiteMen >> BandBase[band];
        const std::uint64_t blackBand = blackMen >> BandBase[band];
        const std::uint64_t* digits = PackedDigits.Of;
        const std::uint64_t low = digits[whiteBand & 0xFF] + 2 * digits[blackBand & 0xFF];
        const std::uint64_t high = digits[(whiteBand >> 9) & 0xFF] + 2 * digits[(blackBand >> 9) & 0xFF];
        const std::uint64_t states = low + 81 * high;
        for (int f = 0; f < 3; ++f) sink.Pattern(band * 3 + f, static_cast<int>((states >> (16 * f)) & 0xFFFF));
    }
}

// The evaluation's sink: the tapered terms weighed for the position's phase,
// and the untapered terms, scaled to match once at the end.
struct WeightedSum {
    explicit WeightedSum(const Weighing& weighing) : Mixed(TrainedWeights.Tapered[weighing.Mg]) {}
    const std::int32_t* Mixed;
    std::int32_t TaperedSum = 0, FlatSum = 0;
    void Tapered(int place, std::int32_t difference) { TaperedSum += Mixed[place] * difference; }
    void Flat(int place, std::int32_t difference) { FlatSum += TrainedWeights.Dense[place] * difference; }
    void Pattern(int region, int state) { FlatSum += TrainedWeights.Pattern[region][state]; }
    std::int32_t Total(const Weighing& weighing) const { return weighing.Sign * (TaperedSum + FlatSum * PhaseScale); }
};

// The extraction's sink: each feature's value for the side to move.
struct FeatureRecorder {
    FeatureList& List;
    Weighing By;
    void Tapered(int place, std::int32_t difference) {
        Add(place, By.Sign * difference * By.Mg);
        Add(place + 1, By.Sign * difference * By.Eg);
    }
    void Flat(int place, std::int32_t difference) { Add(place, By.Sign * difference * PhaseScale); }
    void Pattern(int region, int state) { Flat(PatternBase + region * PatternStates + state, 1); }
    void Add(int place, std::int32_t value) {
        if (value == 0) return;
        List.Index[List.Count] = place;
        List.Value[List.Count] = value;
        ++List.Count;
    }
};

// Far from the search's won and lost scores, whatever the weights.
constexpr std::int32_t TrainedScoreLimit = 8000;

}  // namespace

bool ExtractFeatures(const Position& position, FeatureList& features) {
    features.Count = 0;
    const BoardMasks masks = ReadMasks(position);
    std::int32_t score = 0;
    if (ScoreByRule(position, masks, score)) return false;
    FeatureRecorder recorder{features, WeighingOf(position)};
    VisitFeatures(position, masks, recorder);
    return true;
}

std::int32_t EvaluateTrained(const Position& position) { return EvaluateTrained(position, ReadMasks(position)); }

std::int32_t EvaluateTrained(const Position& position, const BoardMasks& masks) {
    std::int32_t score = 0;
    if (ScoreByRule(position, masks, score)) return score;
    const Weighing weighing = WeighingOf(position);
    WeightedSum sum(weighing);
    VisitFeatures(position, masks, sum);
    score = sum.Total(weighing) / FeatureDivisor;
    if (score > TrainedScoreLimit) return TrainedScoreLimit;
    if (score < -TrainedScoreLimit) return -TrainedScoreLimit;
    return score;
}

std::int16_t TrainedWeight(int place) {
    if (place < PatternBase) return TrainedWeights.Dense[place];
    return TrainedWeights.Pattern[(place - PatternBase) / PatternStates][(place - PatternBase) % PatternStates];
}

}  // namespace korvel
