// What one selective search (SearchKind::Strong) keeps while it runs: its
// move-ordering statistics and the path of positions from the game's last
// irreversible move down to the node searched, for repetitions. A Worker
// owns one; nothing in it is shared.
#pragma once

#include <cstdint>

#include "engine/vars.h"
#include "search/game_path.h"

namespace korvel::tables {
class TableSet;
}

namespace korvel {

struct StrongState {
    struct Killer {
        std::uint8_t From;
        std::uint8_t To;
    };
    Killer Killers[MaxSearchPly + 1][2];
    // By side to move, from and to cell: how often a quiet move was best.
    std::int32_t History[2][BoardCells][BoardCells];

    // The keys of the path: the game's positions before the root first
    // (GamePathLength of them), then one per ply of the search.
    std::uint64_t PathKeys[MaxGamePathLength + MaxSearchPly + 2];
    // Whether the move into each position of the path left it reversible
    // (a king's quiet move).
    bool PathReversible[MaxGamePathLength + MaxSearchPly + 2];
    int GamePathLength = 0;
    // The draw rules' counters at each ply, the root's from the game.
    DrawCounters Counters[MaxSearchPly + 2];
    bool RulesOn = true;

    // The endgame tables probed at nodes of at most TablePieces pieces
    // (0: none).
    const tables::TableSet* Tables = nullptr;
    int TablePieces = 0;
};

}  // namespace korvel
