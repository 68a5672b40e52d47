// The player's move as it is entered on the board: a piece of the side to
// move is selected, then one of the squares its legal moves reach.
//
// Only moves of ply 0's list are ever offered, so nothing entered here can be
// illegal. Each target keeps its own copy of the move: a search reorders the
// ply-0 list while a selection stands, and the click afterwards must still
// play the move that was offered.
//
// Several captures may end on one square. A click there plays the one that
// takes most (the first of equals), unless the player pinned the route first
// by clicking, in the route's order, squares it lands on between two captures
// or pieces it takes. Then, of the routes that pass all the pins, the click
// plays one the pins name in full: every piece it takes pinned, or a landing
// beside it, or reached from such a piece by flying straight on (PDN names a
// route by its turns alone); the more directly named first, then the one
// taking most. A king flying straight on may land anywhere on that stretch,
// so any of its squares is a landing. A click on a square where a route ends
// plays it, even where another route lands on the way, so nothing changes for
// a player who does not pin. Every capture can be entered: by the pieces it
// takes, in order, then its last square; or by the landings its full PDN
// text names, then its last square, where none of them ends a route.
//
// Routes that take the same pieces to the same square leave the same
// position and are one move: each may be pinned, and every one of them
// plays the first route of ply 0's list.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/pieces_and_moves.h"
#include "engine/position.h"

namespace korvel {

class MoveInput {
public:
    static constexpr int MaxTargets = MaxMovesPerPly;
    // A route is its captures and the landings between them.
    static constexpr int MaxWayParts = 2 * MaxCaptured - 1;
    static constexpr int MaxPins = MaxWayParts;

    // What a click on a square comes to.
    enum class Click : std::uint8_t {
        Ignored,   // not the player's turn, or nothing is selected
        Select,    // a piece of the side to move is to be selected (Select)
        NoTarget,  // the square is no target of the selected piece and
                   // nothing its routes pass; any pinning is undone
        Move,      // the move to play
        Pinned,    // a square of the wanted route was pinned (PinnedCells)
    };

    // Selects the piece on cell with the moves of legal (the moves of board)
    // that start there, reading board for their landings. Nothing is
    // pinned.
    void Select(const Position& board, std::span<const Move> legal, std::uint8_t cell);
    void Clear();
    // Undoes the pinning; the selection stays.
    void ClearPins();
    // What a click on cell means while the side to move is the player's;
    // for Click::Move, move receives the move to play. A click that fits no
    // pinned route starts the pinning afresh. Pins the square for
    // Click::Pinned and undoes the pinning for Click::NoTarget; nothing else
    // changes (the caller selects or plays).
    Click ClickOn(const Position& board, std::uint8_t cell, Move& move);
    // The target a click on cell plays, as ClickOn chooses it (the capture
    // markers under the mouse show its pieces); 0 when the click would play
    // nothing.
    int ChooseTarget(std::uint8_t cell) const;
    // Whether target n passes the squares pinned so far.
    bool IsCandidate(int n) const;
    // The cells of the pieces the candidates take, bit x for cell x: what
    // the markers show while a route is being pinned.
    std::uint64_t CandidateCaptures() const;

    std::uint8_t SelectedFrom = 0;
    int TargetCount = 0;
    // Entries 1..TargetCount.
    std::array<std::uint8_t, MaxTargets + 1> TargetCells{};
    std::array<int, MaxTargets + 1> TargetMoves{};        // 1 + index in the legal moves when selected
    std::array<Move, MaxTargets + 1> TargetMoveCopies{};  // the move target n plays
    // The squares pinned on the way, in order: entries 0..PinnedCount-1.
    int PinnedCount = 0;
    std::array<std::uint8_t, MaxPins> PinnedCells{};

private:
    // The parts of a route, in order: the square of its first capture, the
    // squares it may land on before the next one, that one's square, and so
    // on to the last capture. Bit x for cell x.
    struct CaptureWay {
        int Parts = 0;
        std::array<std::uint64_t, MaxWayParts> Squares{};
        std::uint32_t Straight = 0;  // bit j: the piece flies straight on at landing part j
    };
    static constexpr int NotNamedInFull = MaxCaptured + 1;

    void WorkOutWay(const Position& board, int n);
    // Whether target n passes the pinned cells and then cell, in order, each
    // in a later part of its way than the one before.
    bool FitsPins(int n, std::uint8_t extra) const;
    // How many of target n's captures the pins name only across a straight
    // flight, at best, when they name every one: by a pin on the piece or on
    // a landing beside it, or across; NotNamedInFull when they do not.
    int CapturesNamedIndirectly(int n) const;
    int IndirectlyNamed(const CaptureWay& way, const std::array<int, MaxPins>& partOf) const;

    std::array<CaptureWay, MaxTargets + 1> ways_{};
};

}  // namespace korvel
