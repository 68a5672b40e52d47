#include "notation/fen.h"

#include "engine/position.h"
#include "notation/gamecheck.h"
#include "notation/pdnmove.h"

namespace korvel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool IsColour(char c) { return c == 'W' || c == 'B' || c == 'w' || c == 'b'; }

FenRead Refused(FenFault fault, std::string detail, std::string problem) {
    FenRead read;
    read.Fault = fault;
    read.Detail = std::move(detail);
    read.Problem = std::move(problem);
    return read;
}

// Puts one side's squares ("21,22,K30", "c3,Ke1", "21-32") on the position.
FenRead ReadPieces(std::string_view list, char man, char king, std::string& position) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
        if (item.empty()) continue;
        const std::string_view written = item;
        const bool isKing = item.front() == 'K' || item.front() == 'k';
        if (isKing) item.remove_prefix(1);
        std::size_t at = 0;
        const int first = ReadSquare(item, at);
        int last = first;
        // Only numbers make ranges: "c3-e3" would name no squares between.
        if (first >= 0 && at < item.size() && item[at] == '-' && IsDigit(item.front())) {
            ++at;
            last = at < item.size() && IsDigit(item[at]) ? ReadSquare(item, at) : -1;
        }
        if (first < 0 || last < 0 || at != item.size())
            return Refused(FenFault::Square, std::string(written), Quoted(written) + " is not a square");
        int from = 0, to = 0;
        for (int k = 0; k < 32; ++k) {
            if (PlayableCells[k] == first) from = k;
            if (PlayableCells[k] == last) to = k;
        }
        if (to < from)
            return Refused(FenFault::Range, std::string(written), Quoted(written) + " is a range that runs backwards");
        for (int k = from; k <= to; ++k) {
            const char* name = SquareNames[PlayableCells[k]];
            if (position[k] != '.')
                return Refused(FenFault::Twice, name,
                               std::string("square ") + name + " (" + std::to_string(k + 1) + ") is given twice");
            position[k] = isKing ? king : man;
        }
    }
    return {};
}

// The value of a [FEN "..."] tag, or the text itself when it is no such tag.
std::string_view TagValue(std::string_view text) {
    if (text.size() < 6 || text.front() != '[' || text.back() != ']' || !EqualsIgnoringCase(text.substr(1, 3), "FEN"))
        return text;
    const std::size_t open = text.find('"');
    const std::size_t close = text.rfind('"');
    return open < close ? text.substr(open + 1, close - open - 1) : text;
}

}  // namespace

FenRead ReadFen(std::string_view text) {
    std::string compact;
    for (char c : text)
        if (!IsBlank(c)) compact += c;
    std::string_view rest = TagValue(compact);
    if (!rest.empty() && rest.back() == '.') rest.remove_suffix(1);

    std::size_t colon = rest.find(':');
    const std::string_view side = rest.substr(0, colon);
    if (side.size() != 1 || !IsColour(side.front()))
        return Refused(FenFault::SideToMove, "", "the FEN must begin with W or B, the side to move");
    std::string position(32, '.');
    position += Lower(side.front());
    bool listed = false;
    while (colon != std::string_view::npos) {
        rest.remove_prefix(colon + 1);
        colon = rest.find(':');
        const std::string_view field = rest.substr(0, colon);
        // Other fields (a move counter, for one) say nothing about the squares.
        if (field.empty() || !IsColour(field.front())) continue;
        listed = true;
        const bool white = Lower(field.front()) == 'w';
        FenRead pieces = ReadPieces(field.substr(1), white ? 'w' : 'b', white ? 'W' : 'B', position);
        if (!pieces.Ok()) return pieces;
    }
    // "W:" and anything else: a text that names no squares is no FEN, not an
    // empty board.
    if (!listed) return Refused(FenFault::NoSquares, "", "this is not a FEN: it has no W or B list of squares");
    FenRead read;
    read.Position = std::move(position);
    return read;
}

std::string FenOfPosition(std::string_view position) {
    std::string white, black;
    for (int k = 0; k < 32 && k < static_cast<int>(position.size()); ++k) {
        const char c = position[k];
        std::string* list = (c == 'w' || c == 'W') ? &white : (c == 'b' || c == 'B') ? &black : nullptr;
        if (list == nullptr) continue;
        if (!list->empty()) *list += ',';
        if (c == 'W' || c == 'B') *list += 'K';
        *list += SquareNames[PlayableCells[k]];
    }
    const char side = position.size() > 32 && position[32] == 'w' ? 'W' : 'B';
    return std::string(1, side) + ":W" + white + ":B" + black;
}

}  // namespace korvel
