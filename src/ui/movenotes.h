// An opened game's notes in the move list: each move's suffix beside it
// (movemarks.h paints it), its comment and variations as the cell's
// tooltip, the comment before the first move as the start line's.
#pragma once

#include <QString>
#include <cstdint>

#include "game/gamenotes.h"

namespace korvel {

class MoveListView;

// Puts the notes on every ply the list holds, and on its start line.
void ShowMoveNotes(MoveListView& list, const GameNotes& notes);

// The comment of ply (0: the one before the first move) as it is read, ""
// for none.
QString PlyComment(const GameNotes& notes, std::int32_t ply);

}  // namespace korvel
