// Scores and the endgame tables' verdicts in the language of the windows.
#pragma once

#include <QString>

#include <cstdint>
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

// A score for a person to read, the same in every window: men with a sign
// and two decimals in the numbers of the windows' language ("+0,38" in
// Russian, "+0.38" in English, "0,00" for an even game); a won or lost
// score as its moves to the end, as ShortVerdictText has them ("выигр. 7").
// score is from one side's view, in hundredths of a man.
QString ScoreText(std::int32_t score);

// Men with two decimals in the language's numbers ("0,35"), for losses and
// other amounts that have no side.
QString MenText(double men);

// What the player is told of table files found damaged and left out: the
// engine then plays those endings by search alone.
QString TableProblemsText(const std::vector<std::string>& problems);

// The same of tables a search found damaged, as the status line says it.
QString TableDamageText(const std::vector<std::string>& reports);

}  // namespace korvel
