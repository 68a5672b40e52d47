// The texts of a search report row, as the window's table and the
// command-line tool show a new best line of the root search.
#pragma once

#include <array>
#include <span>
#include <string>

#include "engine/pieces_and_moves.h"
#include "search/think.h"

namespace korvel {

// The six texts of one report row: depth, seconds, positions, speed, score,
// best line.
using ReportRow = std::array<std::string, 6>;
constexpr std::size_t ReportScoreColumn = 4;
constexpr std::size_t ReportLineColumn = 5;

// Seconds as the shortest decimal with a point, whatever the locale ("0.1",
// "1.5", "0"); speed in whole
// thousands of positions per second, 0 before the first millisecond.
ReportRow MakeReportRow(const SearchReport& report);

// A line as text: " move move ...", every move in long form after a space.
std::string LineToText(std::span<const Move> line);

}  // namespace korvel
