// What one selective search (SearchKind::Selective) keeps while it runs: its
// move-ordering statistics and the path of positions from the game's last
// irreversible move down to the node searched, for repetitions. Each
// SelectiveSearch owns one; nothing in it is shared.
#pragma once

#include <cstdint>

#include "engine/network.h"
#include "engine/pieces_and_moves.h"
#include "search/game_path.h"
#include "search/history.h"

namespace korvel::tables {
class TableSet;
}

namespace korvel {

// A quiet move's history: raised when it cuts off, lowered by as much when
// it was tried first and failed. All of a side's counts halve when one
// reaches the ceiling; none sinks under the floor, or deep searches (a bonus
// is the depth squared) would run it out of range.
constexpr std::int32_t HistoryCeiling = 1 << 24;
constexpr std::int32_t HistoryFloor = -HistoryCeiling;

constexpr std::int32_t LoweredHistory(std::int32_t history, std::int32_t penalty) {
    return history - penalty < HistoryFloor ? HistoryFloor : history - penalty;
}

// The ordering key of a quiet move that is neither the table's move nor a
// killer: its history, a promotion first, and never under lowest (the move
// sort's floor, search/sort.h).
constexpr std::int32_t QuietMoveKey(std::int32_t history, bool promotes, std::int32_t lowest) {
    const std::int32_t key = history + (promotes ? HistoryCeiling : 0);
    return key < lowest ? lowest : key;
}

struct SelectiveState {
    KillerPair Killers[MaxSearchPly + 1][2];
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
    // The board's masks at each ply, carried from the root move by move
    // (MasksAfterMove): the caller of a node sets them.
    BoardMasks Masks[MaxSearchPly + 2];
    bool RulesOn = true;
    // Whether the capture search carries the counters on: only the endgame
    // tables read them there, to weigh a win against the draw rules.
    bool CountsInCaptures = false;
    // The move a node leaves out while it tests whether its table move is
    // the only good one (From 0: none), by ply.
    KillerPair Excluded[MaxSearchPly + 1];

    // The network evaluation's first-layer sums of the path's positions, by
    // ply, brought up to date only when a position is evaluated: the sums
    // of plies up to NetworkReady are those of the path's positions, and
    // each later ply's follow from the one before by the move into it
    // (NetworkMoves, by the piece NetworkMoved).
    NetworkAccumulator NetworkSums[MaxSearchPly + 2];
    const Move* NetworkMoves[MaxSearchPly + 2];
    std::uint8_t NetworkMoved[MaxSearchPly + 2];
    int NetworkReady = 0;
    // The network's scores of positions already evaluated in this search,
    // by key: a hit saves the layers and the sums' updates. Emptied when a
    // search starts (the keys may have been drawn again since).
    struct NetworkCacheEntry {
        std::uint32_t Check;  // the key's upper half, its lowest bit set: 0 is empty
        std::int32_t Score;
    };
    static constexpr int NetworkCacheSize = 1 << 16;
    NetworkCacheEntry NetworkCache[NetworkCacheSize];

    // The endgame tables probed at nodes of at most TablePieces pieces
    // (0: none).
    const tables::TableSet* Tables = nullptr;
    int TablePieces = 0;
};

}  // namespace korvel
