#include "tables/material.h"

#include <algorithm>
#include <array>
#include <bit>

namespace korvel::tables {

namespace {

constexpr int MaxChosen = 12;

constexpr std::array<std::array<std::uint64_t, MaxChosen + 1>, SquareCount + 1> Binomials = [] {
    std::array<std::array<std::uint64_t, MaxChosen + 1>, SquareCount + 1> table{};
    for (int n = 0; n <= SquareCount; ++n) {
        table[n][0] = 1;
        for (int k = 1; k <= MaxChosen; ++k) table[n][k] = n == 0 ? 0 : table[n - 1][k - 1] + table[n - 1][k];
    }
    return table;
}();

// Rank of a set of squares among all sets of its size.
std::uint64_t RankOf(SquareMask set) {
    std::uint64_t rank = 0;
    int chosen = 0;
    for (; set; set &= set - 1) rank += Binomials[std::countr_zero(set)][++chosen];
    return rank;
}

SquareMask SetOfRankSlowly(std::uint64_t rank, int size) {
    SquareMask set = 0;
    int top = SquareCount;
    for (int k = size; k >= 1; --k) {
        int square = k - 1;
        // The largest square whose binomial still fits.
        while (square + 1 < top && Binomials[square + 1][k] <= rank) ++square;
        rank -= Binomials[square][k];
        set |= Bit(square);
        top = square;
    }
    return set;
}

// The sets of up to TabledSize squares by rank, made once: decoding an index
// is the solver's most frequent step. The rank of a set does not depend on
// how many squares it is chosen from, so one table serves every material.
constexpr int TabledSize = 6;

const std::vector<SquareMask>& SetsOfSize(int size) {
    static const std::array<std::vector<SquareMask>, TabledSize + 1> sets = [] {
        std::array<std::vector<SquareMask>, TabledSize + 1> all;
        for (int k = 0; k <= TabledSize; ++k) {
            all[k].resize(Binomials[SquareCount][k]);
            for (std::uint64_t rank = 0; rank < all[k].size(); ++rank) all[k][rank] = SetOfRankSlowly(rank, k);
        }
        return all;
    }();
    return sets[size];
}

SquareMask SetOfRank(std::uint64_t rank, int size) {
    return size <= TabledSize ? SetsOfSize(size)[rank] : SetOfRankSlowly(rank, size);
}

// The number-th (from 0) square of within.
int SelectSquare(SquareMask within, int number) {
    for (int shift = 0; shift < SquareCount; shift += 8) {
        const int inByte = std::popcount((within >> shift) & 0xFFu);
        if (number < inByte) {
            SquareMask byte = (within >> shift) & 0xFFu;
            for (; number > 0; --number) byte &= byte - 1;
            return shift + std::countr_zero(byte);
        }
        number -= inByte;
    }
    return -1;
}

// Squares of set numbered among the squares of within, lowest first.
SquareMask Squeeze(SquareMask set, SquareMask within) {
    SquareMask out = 0;
    for (; set; set &= set - 1) out |= Bit(std::popcount(within & (Bit(std::countr_zero(set)) - 1)));
    return out;
}

SquareMask Spread(SquareMask squeezed, SquareMask within) {
    SquareMask out = 0;
    for (; squeezed; squeezed &= squeezed - 1) out |= Bit(SelectSquare(within, std::countr_zero(squeezed)));
    return out;
}

constexpr SquareMask OwnMenSquares = ~MoversLastRow;     // 4..31, stored shifted down by 4
constexpr SquareMask OppMenSquares = ~OpponentsLastRow;  // 0..27

struct Factors {
    std::uint64_t oppMen, ownKings, oppKings;
};

Factors FactorsOf(const Material& m) {
    const int free = SquareCount - m.ownMen - m.oppMen;
    return {Binomials[28][m.oppMen], Binomials[free][m.ownKings], Binomials[free - m.ownKings][m.oppKings]};
}

}  // namespace

std::string Material::Name() const {
    return std::to_string(ownMen) + "m+" + std::to_string(ownKings) + "k v " + std::to_string(oppMen) + "m+" +
           std::to_string(oppKings) + "k";
}

bool IsTableMaterial(const Material& m) {
    static_assert(2 * MaxChosen <= SquareCount, "both sides' pieces must fit the index's free squares");
    const int own = m.ownMen + m.ownKings, opp = m.oppMen + m.oppKings;
    return own >= 1 && own <= MaxChosen && opp >= 1 && opp <= MaxChosen;
}

Material MaterialOf(const Relative& p) {
    return {static_cast<std::uint8_t>(std::popcount(p.ownMen)), static_cast<std::uint8_t>(std::popcount(p.ownKings)),
            static_cast<std::uint8_t>(std::popcount(p.oppMen)), static_cast<std::uint8_t>(std::popcount(p.oppKings))};
}

std::uint64_t TableSize(const Material& m) {
    const Factors f = FactorsOf(m);
    return Binomials[28][m.ownMen] * f.oppMen * f.ownKings * f.oppKings;
}

std::uint64_t IndexOf(const Material& m, const Relative& p) {
    const Factors f = FactorsOf(m);
    const SquareMask free = ~(p.ownMen | p.oppMen);
    std::uint64_t index = RankOf(p.ownMen >> 4);
    index = index * f.oppMen + RankOf(p.oppMen);
    index = index * f.ownKings + RankOf(Squeeze(p.ownKings, free));
    index = index * f.oppKings + RankOf(Squeeze(p.oppKings, free & ~p.ownKings));
    return index;
}

std::optional<Relative> PositionAt(const Material& m, std::uint64_t index) {
    const Factors f = FactorsOf(m);
    Relative p;
    const std::uint64_t oppKings = index % f.oppKings;
    index /= f.oppKings;
    const std::uint64_t ownKings = index % f.ownKings;
    index /= f.ownKings;
    p.oppMen = SetOfRank(index % f.oppMen, m.oppMen);
    p.ownMen = SetOfRank(index / f.oppMen, m.ownMen) << 4;
    if (p.ownMen & p.oppMen) return std::nullopt;
    const SquareMask free = ~(p.ownMen | p.oppMen);
    p.ownKings = Spread(SetOfRank(ownKings, m.ownKings), free);
    p.oppKings = Spread(SetOfRank(oppKings, m.oppKings), free & ~p.ownKings);
    return p;
}

std::vector<Material> MaterialsUpTo(int pieces) {
    std::vector<Material> all;
    for (int a = 0; a <= pieces; ++a)
        for (int b = 0; a + b <= pieces; ++b)
            for (int c = 0; a + b + c <= pieces; ++c)
                for (int d = 0; a + b + c + d <= pieces; ++d)
                    if (a + b > 0 && c + d > 0)
                        all.push_back({std::uint8_t(a), std::uint8_t(b), std::uint8_t(c), std::uint8_t(d)});
    std::stable_sort(all.begin(), all.end(), [](const Material& x, const Material& y) {
        if (x.Pieces() != y.Pieces()) return x.Pieces() < y.Pieces();
        if (x.Men() != y.Men()) return x.Men() < y.Men();
        return x.Key() < y.Key();
    });
    return all;
}

}  // namespace korvel::tables
