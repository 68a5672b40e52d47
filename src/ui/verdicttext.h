// The endgame tables' verdict in the language of the windows.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "game/tableverdict.h"

namespace korvel {

// "выигрыш, ходов: 7", "ничья", "проигрыш, ходов: 3": the side to move's
// result and its moves to the end.
QString VerdictText(const TableVerdict& verdict);

// The same in a few letters, for the Output window's narrow score column:
// "выигр. 7", "ничья", "проигр. 3".
QString ShortVerdictText(const TableVerdict& verdict);

// What the player is told of table files found damaged and left out: the
// engine then plays those endings by search alone.
QString TableProblemsText(const std::vector<std::string>& problems);

// The same of tables a search found damaged, as the status line says it.
QString TableDamageText(const std::vector<std::string>& reports);

}  // namespace korvel
