// Materials and the index of a position within its material's table.
//
// A table holds every position of one material seen by the side to move:
// its men and kings, then the opponent's. The index runs over the mover's men
// (never on its last row: 28 squares), the opponent's men (28 squares), then
// the mover's kings and the opponent's kings on the squares left, each set
// numbered by the combinatorial number system. Men of both sides are numbered
// independently, so an index whose men share a square stands for no position;
// the few such holes cost less than a denser index would cost to compute.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tables/squares.h"

namespace korvel::tables {

struct Material {
    std::uint8_t ownMen = 0, ownKings = 0, oppMen = 0, oppKings = 0;

    int Pieces() const { return ownMen + ownKings + oppMen + oppKings; }
    int Men() const { return ownMen + oppMen; }
    // The same material with the other side to move.
    Material Swapped() const { return {oppMen, oppKings, ownMen, ownKings}; }
    // Four digits, e.g. 2011: two men against a man and a king.
    std::uint32_t Key() const { return ownMen * 1000u + ownKings * 100u + oppMen * 10u + oppKings; }
    std::string Name() const;  // e.g. "2m+0k v 1m+1k"
    bool operator==(const Material&) const = default;
};

Material MaterialOf(const Relative& position);

// Whether the material can stand on a board and so be indexed: one piece or
// more a side, twelve at most. Every count read from a file passes here
// before any other use, since the index's tables end at twelve.
bool IsTableMaterial(const Material& material);

// Number of indices of the material's table, holes included.
std::uint64_t TableSize(const Material& material);

std::uint64_t IndexOf(const Material& material, const Relative& position);
// The position of an index, or nothing for a hole.
std::optional<Relative> PositionAt(const Material& material, std::uint64_t index);

// Every material with 1..pieces pieces and at least one piece a side, in the
// order they must be solved: fewer pieces first (captures lead there), then
// fewer men (promotions lead there).
std::vector<Material> MaterialsUpTo(int pieces);

}  // namespace korvel::tables
