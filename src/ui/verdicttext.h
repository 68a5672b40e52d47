// The endgame tables' verdict in the language of the windows.
#pragma once

#include <QString>

#include "game/tableverdict.h"

namespace korvel {

// "выигрыш, ходов: 7", "ничья", "проигрыш, ходов: 3": the side to move's
// result and its moves to the end.
QString VerdictText(const TableVerdict& verdict);

// The same in a few letters, for the Output window's narrow score column:
// "выигр. 7", "ничья", "проигр. 3".
QString ShortVerdictText(const TableVerdict& verdict);

}  // namespace korvel
