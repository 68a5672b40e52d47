// A plain reference generator on an 8x8 grid, written straight from the rules
// with none of the engine's shortcuts (masks of capturing men, the shortened
// test for pieces already jumped, population counts, make and unmake on the
// padded board). It lists the legal moves of a position string, in the
// engine's order and long texts, each with the position string it leads to,
// so that both the engine's generator and its perft can be checked against it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "engine/position.h"

namespace korvel::test {

class ReferenceGenerator {
public:
    struct Move {
        std::string text;   // long text, '+' when the move promotes
        std::string after;  // the position string it leads to
    };

    explicit ReferenceGenerator(std::string_view position) {
        for (int k = 0; k < 32; ++k) {
            const char* name = SquareNames[PlayableCells[k]];
            const char letter = position[k];
            grid_[name[0] - 'a'][name[1] - '0'] = letter == 'w'   ? WhiteMan
                                                  : letter == 'b' ? BlackMan
                                                  : letter == 'W' ? WhiteKing
                                                  : letter == 'B' ? BlackKing
                                                                  : Empty;
        }
        white_ = position[32] == 'w';
        enemyBit_ = white_ ? BlackBit : WhiteBit;
        ownBit_ = white_ ? WhiteBit : BlackBit;
        lastRow_ = white_ ? 8 : 1;
    }

    std::vector<Move> LegalMoves() {
        moves_.clear();
        ForEachOwnPiece([&](Square x) {
            for (Dir d : CaptureOrder) StartCapture(x, d);
        });
        if (!moves_.empty()) return moves_;
        ForEachOwnPiece([&](Square x) {
            if (At(x) & KingBit) {
                for (Dir d : KingSlideOrder)
                    for (Square t = x + d; At(t) == Empty; t = t + d) Store({x, {}, false}, t);
            } else {
                const Dir forward[2] = {white_ ? Dir{-1, +1} : Dir{+1, -1}, white_ ? Dir{+1, +1} : Dir{-1, -1}};
                for (Dir d : forward) {
                    const Square t = x + d;
                    if (At(t) == Empty) Store({x, {}, t.row == lastRow_}, t);
                }
            }
        });
        return moves_;
    }

private:
    struct Dir {
        int file, row;
        bool operator==(const Dir&) const = default;
        Dir operator-() const { return {-file, -row}; }
    };

    // Towards h8, a8, a1, h1: the engine's steps -4, -5, +4, +5.
    static constexpr Dir CaptureOrder[] = {{+1, +1}, {-1, +1}, {-1, -1}, {+1, -1}};
    // Kings slide towards a8, h8, h1, a1: steps -5, -4, +5, +4.
    static constexpr Dir KingSlideOrder[] = {{-1, +1}, {+1, +1}, {+1, -1}, {-1, -1}};

    struct Square {
        int file, row;  // 0..7, 1..8
        Square operator+(Dir d) const { return {file + d.file, row + d.row}; }
        bool operator==(const Square&) const = default;
        std::string Name() const { return {char('a' + file), char('0' + row)}; }
    };

    struct Partial {
        Square from;
        std::vector<Square> captured;
        bool promotes;
    };

    std::uint8_t At(Square s) const {
        if (s.file < 0 || s.file > 7 || s.row < 1 || s.row > 8) return OffBoard;
        return grid_[s.file][s.row];
    }
    bool IsEnemy(Square s) const { return (At(s) & enemyBit_) != 0; }
    static bool Jumped(const Partial& m, Square s) {
        for (Square c : m.captured)
            if (c == s) return true;
        return false;
    }

    // Ascending engine cells: row 8 first, each row from file a.
    template <typename Visit>
    void ForEachOwnPiece(Visit visit) {
        for (int row = 8; row >= 1; --row)
            for (int file = 0; file < 8; ++file)
                if ((file + row) % 2 == 1 && (At({file, row}) & ownBit_)) visit(Square{file, row});
    }

    // The move's text and the position it leads to; while a capture is traced
    // its piece is off the grid, held in lifted_.
    void Store(const Partial& m, Square to) {
        std::string text = m.from.Name() + (m.captured.empty() ? "" : ":");
        for (Square c : m.captured) text += c.Name() + ":";
        text += to.Name();
        if (m.promotes) text += "+";

        std::uint8_t after[8][9];
        for (int file = 0; file < 8; ++file)
            for (int row = 0; row < 9; ++row) after[file][row] = grid_[file][row];
        for (Square c : m.captured) after[c.file][c.row] = Empty;
        const std::uint8_t piece = lifted_ != Empty ? lifted_ : At(m.from);
        after[m.from.file][m.from.row] = Empty;
        after[to.file][to.row] = m.promotes ? piece | KingBit : piece;

        std::string position;
        for (int k = 0; k < 32; ++k) {
            const char* name = SquareNames[PlayableCells[k]];
            switch (after[name[0] - 'a'][name[1] - '0']) {
                case WhiteMan: position += 'w'; break;
                case BlackMan: position += 'b'; break;
                case WhiteKing: position += 'W'; break;
                case BlackKing: position += 'B'; break;
                default: position += '.'; break;
            }
        }
        position += white_ ? 'b' : 'w';
        moves_.push_back({text, position});
    }

    void StartCapture(Square x, Dir d) {
        const std::uint8_t piece = At(x);
        Partial m{x, {}, false};
        Square y = x + d;
        if (piece & KingBit)
            while (At(y) == Empty) y = y + d;
        if (!IsEnemy(y) || At(y + d) != Empty) return;
        grid_[x.file][x.row] = Empty;  // the piece may pass over or return to its cell
        lifted_ = piece;
        m.captured.push_back(y);
        if (piece & KingBit) {
            KingFrom(m, y + d, d);
        } else if ((y + d).row == lastRow_) {
            m.promotes = true;
            KingFrom(m, y + d, d);
        } else {
            ManFrom(m, y + d, -d);
        }
        grid_[x.file][x.row] = piece;
        lifted_ = Empty;
    }

    void ManFrom(const Partial& m, Square l, Dir back) {
        bool found = false;
        for (Dir e : CaptureOrder) {
            if (e == back) continue;
            const Square j = l + e;
            const Square t = j + e;
            if (!IsEnemy(j) || At(t) != Empty || Jumped(m, j)) continue;
            Partial next = m;
            next.captured.push_back(j);
            if (t.row == lastRow_) {
                next.promotes = true;
                KingFrom(next, t, e);
            } else {
                ManFrom(next, t, -e);
            }
            found = true;
        }
        if (!found) Store(m, l);
    }

    // A king (possibly just promoted) has jumped along d; l is the first
    // cell behind the jumped piece.
    void KingFrom(const Partial& m, Square l, Dir d) {
        std::vector<Square> landings;
        Square x = l;
        for (; At(x) == Empty; x = x + d) landings.push_back(x);
        bool found = false;
        for (Square landing : landings) {
            for (Dir e : CaptureOrder) {
                if (e == d || e == -d) continue;
                Square y = landing + e;
                while (At(y) == Empty) y = y + e;
                if (!IsEnemy(y) || At(y + e) != Empty || Jumped(m, y)) continue;
                Partial next = m;
                next.captured.push_back(y);
                KingFrom(next, y + e, e);
                found = true;
            }
        }
        if (IsEnemy(x) && At(x + d) == Empty && !Jumped(m, x)) {
            Partial next = m;
            next.captured.push_back(x);
            KingFrom(next, x + d, d);
            return;
        }
        if (!found)
            for (Square landing : landings) Store(m, landing);
    }

    std::uint8_t grid_[8][9] = {};
    std::uint8_t lifted_ = Empty;  // the capturing piece while its capture is traced
    bool white_;
    std::uint8_t enemyBit_, ownBit_;
    int lastRow_;
    std::vector<Move> moves_;
};

// Leaves of the legal-move tree to depth, every position made from scratch.
inline std::uint64_t ReferencePerft(const std::string& position, int depth) {
    if (depth == 0) return 1;
    const std::vector<ReferenceGenerator::Move> moves = ReferenceGenerator(position).LegalMoves();
    if (depth == 1) return moves.size();
    std::uint64_t leaves = 0;
    for (const ReferenceGenerator::Move& m : moves) leaves += ReferencePerft(m.after, depth - 1);
    return leaves;
}

}  // namespace korvel::test
