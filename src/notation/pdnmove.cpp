#include "notation/pdnmove.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "engine/move.h"
#include "engine/position.h"
#include "notation/gamecheck.h"
#include "notation/io.h"

namespace korvel {

namespace {

constexpr int Directions[4] = {-5, -4, 4, 5};
// A written move names at most its start, a landing square per captured
// piece and nothing else.
constexpr std::size_t MaxWrittenSquares = MaxCaptured + 1;

// ---------------------------------------------------------------------------
// Capture routes

inline std::uint64_t Bit(int cell) { return std::uint64_t{1} << cell; }

// The moving piece has left its start square, the captured pieces stay on
// the board until the move is over: the generator sees the board this way.
inline bool IsFreeFor(const Position& position, const Move& m, int cell) {
    return position.Board[cell] == Empty || cell == m.From;
}

// The direction in which target is seen from cell, over free squares; 0 when
// it is not.
int DirectionTo(const Position& position, const Move& m, int cell, int target) {
    for (int d : Directions) {
        int x = cell + d;
        while (x != target && IsFreeFor(position, m, x)) x += d;
        if (x == target) return d;
    }
    return 0;
}

// Whether a king on x can go on to jump target without turning back along d.
bool SeesNext(const Position& position, const Move& m, int x, int target, int d) {
    for (int e : Directions) {
        if (e == -d) continue;
        int y = x + e;
        while (y != target && IsFreeFor(position, m, y)) y += e;
        if (y == target) return true;
    }
    return false;
}

// Where a capture may land after each captured piece but the last: the one
// square where a man lands or a king turns, or the squares on which a king
// going straight on to its next piece may be thought to land. A move record
// keeps only the captured squares, so the landings are worked out from the
// board before the move.
struct CaptureRoute {
    int Count = 0;  // CaptureCount - 1
    std::uint64_t Options[MaxCaptured] = {};
    // Landings a written route names: those of a man and a king's turns. A
    // king's straight run over two pieces has no landing to name.
    bool Required[MaxCaptured] = {};
};

CaptureRoute RouteOf(const Position& position, const Move& m) {
    CaptureRoute route;
    if (m.CaptureCount < 2) return route;
    bool king = (position.Board[m.From] & KingBit) != 0;
    const int lastRowFirst = position.SideToMove == 0 ? 5 : 36;
    int cell = m.From;
    for (int i = 0; i + 1 < m.CaptureCount && i + 1 < MaxCaptured; ++i) {
        const int captured = m.Captured[i];
        const int next = m.Captured[i + 1];
        const int d = DirectionTo(position, m, cell, captured);
        std::uint64_t options = 0;
        bool straight = false;
        if (d != 0) {
            for (int x = captured + d; IsFreeFor(position, m, x); x += d) {
                if (!king) {
                    options = Bit(x);
                    break;
                }
                if (SeesNext(position, m, x, next, d)) options |= Bit(x);
                if (x + d == next) straight = true;
            }
        }
        if (options == 0) break;  // not a route of this board; nothing to name
        route.Options[i] = options;
        route.Required[i] = !straight;
        route.Count = i + 1;
        cell = __builtin_ctzll(options);
        if (!king && cell >= lastRowFirst && cell < lastRowFirst + 4) king = true;
    }
    return route;
}

// The landing squares that a route written in full names.
std::vector<int> RequiredLandings(const CaptureRoute& route) {
    std::vector<int> cells;
    for (int i = 0; i < route.Count; ++i)
        if (route.Required[i]) cells.push_back(__builtin_ctzll(route.Options[i]));
    return cells;
}

// ---------------------------------------------------------------------------
// Reading squares

int CellOfName(char file, char row) {
    const char name[3] = {file, row, '\0'};
    for (int cell : PlayableCells)
        if (std::strcmp(SquareNames[cell], name) == 0) return cell;
    return -1;
}

int CellOfNumber(int number) { return number >= 1 && number <= 32 ? PlayableCells[number - 1] : -1; }

inline bool IsMoveSeparator(char c) { return c == '-' || c == 'x' || c == 'X' || c == ':'; }

}  // namespace

int ReadSquare(std::string_view text, std::size_t& i) {
    if (i >= text.size()) return -1;
    const char c = Lower(text[i]);
    if (c >= 'a' && c <= 'h') {
        if (i + 1 >= text.size() || !IsDigit(text[i + 1])) return -1;
        const int cell = CellOfName(c, text[i + 1]);
        if (cell >= 0) i += 2;
        return cell;
    }
    if (!IsDigit(c)) return -1;
    int number = 0;
    std::size_t digits = 0;
    while (i + digits < text.size() && IsDigit(text[i + digits]) && digits < 3)
        number = number * 10 + (text[i + digits++] - '0');
    if (digits > 2) return -1;
    const int cell = CellOfNumber(number);
    if (cell >= 0) i += digits;
    return cell;
}

bool ReadMoveSquares(std::string_view token, std::vector<int>& cells) {
    cells.clear();
    std::size_t i = 0;
    bool afterSeparator = true;
    while (i < token.size()) {
        if (IsMoveSeparator(token[i])) {
            if (afterSeparator) return false;
            afterSeparator = true;
            ++i;
            continue;
        }
        // Algebraic squares may run together (c3d4); numbers need a separator.
        if (!afterSeparator && IsDigit(token[i])) return false;
        const int cell = ReadSquare(token, i);
        if (cell < 0 || cells.size() == MaxWrittenSquares) return false;
        cells.push_back(cell);
        afterSeparator = false;
    }
    return !afterSeparator && cells.size() >= 2;
}

MatchOutcome MatchWrittenMove(const Position& position, const std::vector<Move>& legal, const std::vector<int>& written,
                              Move& found) {
    std::vector<std::size_t> exact, partial;
    const std::vector<int> landings(written.begin() + 1, written.end() - 1);
    for (std::size_t i = 0; i < legal.size(); ++i) {
        const Move& m = legal[i];
        if (m.From != written.front() || m.To != written.back()) continue;
        if (m.CaptureCount == 0) {
            if (landings.empty()) exact.push_back(i);
            continue;
        }
        const CaptureRoute route = RouteOf(position, m);
        if (RequiredLandings(route) == landings) {
            exact.push_back(i);
            continue;
        }
        std::size_t named = 0;
        for (int k = 0; k < route.Count && named < landings.size(); ++k)
            if (route.Options[k] & Bit(landings[named])) ++named;
        if (named == landings.size()) partial.push_back(i);
    }
    const std::vector<std::size_t>& candidates = exact.empty() ? partial : exact;
    if (candidates.empty()) return MatchOutcome::NoMove;
    for (std::size_t k = 1; k < candidates.size(); ++k)
        if (!SameOutcome(legal[candidates[k]], legal[candidates.front()])) return MatchOutcome::Ambiguous;
    found = legal[candidates.front()];
    return MatchOutcome::Found;
}

std::string MoveTextAmong(const Position& position, const Move& m, const std::vector<Move>& legal) {
    const std::string from = SquareNames[m.From];
    const std::string to = SquareNames[m.To];
    if (m.CaptureCount == 0) return from + "-" + to;
    Move check;
    std::vector<int> written{m.From, m.To};
    if (MatchWrittenMove(position, legal, written, check) == MatchOutcome::Found && SameOutcome(check, m))
        return from + "x" + to;

    std::string text = from;
    written.pop_back();
    for (int cell : RequiredLandings(RouteOf(position, m))) {
        text += std::string("x") + SquareNames[cell];
        written.push_back(cell);
    }
    written.push_back(m.To);
    text += "x" + to;
    if (MatchWrittenMove(position, legal, written, check) != MatchOutcome::Found || !SameOutcome(check, m))
        throw std::logic_error("no written route tells the capture " + MoveToLongText(m) + " apart");
    return text;
}

}  // namespace korvel
