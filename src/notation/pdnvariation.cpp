#include "notation/pdnvariation.h"

#include "engine/move.h"
#include "engine/position.h"
#include "notation/io.h"
#include "notation/pdnmove.h"

namespace korvel {

VariationRead ReadVariation(ReplayBoard& board, std::string_view text) {
    const Position start = board.Position();
    VariationRead read;
    std::vector<Move>& moves = read.Moves;
    std::vector<Move> legal;
    int depth = 0;
    bool inComment = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (inComment || depth > 0 || c == '{' || c == '(' || c == ' ') {
            if (inComment)
                inComment = c != '}';
            else if (c == '{')
                inComment = true;
            else if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '{' && text[end] != '(') ++end;
        std::string_view token = text.substr(i, end - i);
        i = end;
        std::size_t digits = 0;
        while (digits < token.size() && IsDigit(token[digits])) ++digits;
        if (digits > 0 && digits < token.size() && token[digits] == '.') token.remove_prefix(digits);
        while (!token.empty() && token.front() == '.') token.remove_prefix(1);
        while (!token.empty() && (token.back() == '!' || token.back() == '?')) token.remove_suffix(1);
        // A move number alone, or a NAG.
        if (token.empty() || (digits > 0 && digits == token.size()) || token.front() == '$') continue;
        std::vector<int> cells;
        Move m;
        if (!ReadMoveSquares(token, cells) || !board.ListLegalMoves(legal) ||
            MatchWrittenMove(board.Position(), legal, cells, m) != MatchOutcome::Found) {
            read.Whole = false;
            break;
        }
        moves.push_back(m);
        board.Play(m);
    }
    board.SetPosition(start);
    return read;
}

}  // namespace korvel

namespace korvel {

std::string PdnLineText(ReplayBoard& board, const std::vector<Move>& line, int ply, std::size_t mostPlies) {
    const Position start = board.Position();
    std::string text;
    std::vector<Move> legal;
    for (std::size_t i = 0; i < line.size() && i < mostPlies; ++i, ++ply) {
        if (!board.ListLegalMoves(legal)) break;
        const Move* m = nullptr;
        for (const Move& candidate : legal)
            if (SameMove(candidate, line[i])) {
                m = &candidate;
                break;
            }
        if (m == nullptr) break;
        if (!text.empty()) text += ' ';
        const std::string number = std::to_string(ply / 2 + 1);
        if (ply % 2 == 0)
            text += number + ". ";
        else if (i == 0)
            text += number + "... ";
        text += MoveTextAmong(board.Position(), *m, legal);
        const Move played = *m;
        board.Play(played);
    }
    board.SetPosition(start);
    return text;
}

}  // namespace korvel
