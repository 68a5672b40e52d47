#include "position_argument.h"

#include "engine/position.h"
#include "notation/fen.h"

namespace korvel {

std::string PositionOfArgument(std::string_view text, std::string& problem) {
    std::string position(text);
    const bool fen = text.find(':') != std::string_view::npos;
    if (fen) {
        FenRead read = ReadFen(text);
        if (!read.Ok()) {
            problem = "the FEN is not valid: " + read.Problem;
            return {};
        }
        position = std::move(read.Position);
    }
    if (std::string fault = CheckPositionText(position); !fault.empty()) {
        problem = "the position is not valid: " + fault;
        // Whoever typed something else than either form is told of both.
        if (!fen && text.size() != static_cast<std::size_t>(PositionStringLength))
            problem += " (or give a FEN such as W:Wc3,e3:Bd6)";
        return {};
    }
    problem.clear();
    return position;
}

}  // namespace korvel
