#include "files/book.h"

#include <cstring>
#include <string_view>

#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "engine/random.h"
#include "files/ioerror.h"
#include "notation/io.h"
#include "search/sort.h"
#include "tables/regularfile.h"

namespace korvel {

namespace {

enum class Notation { Undecided, Cell, Compact };

enum class TokenOutcome { Played, PassedOver, BadSquare, ImpossiblePosition };

constexpr std::uint8_t NoCell = 0;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The cell named by two characters, or NoCell. Border cells have empty names
// and so never match.
std::uint8_t CellNamed(char file, char row) {
    const char name[3] = {LowerAscii(file), row, '\0'};
    for (int cell = 0; cell < BoardCells; ++cell)
        if (std::strcmp(SquareNames[cell], name) == 0) return static_cast<std::uint8_t>(cell);
    return NoCell;
}

// File index 0..7 of a file letter in either case, -1 for anything else.
int FileIndex(char letter) {
    const char lower = LowerAscii(letter);
    return (lower >= 'a' && lower <= 'h') ? lower - 'a' : -1;
}

bool OnFile(std::uint8_t cell, int file) {
    for (std::uint8_t fileCell : FileCells[file])
        if (fileCell == cell) return true;
    return false;
}

Notation NotationFixedBy(std::string_view token) {
    if (token == "." || token.size() == 4) return Notation::Cell;
    if (token.size() == 3) return Notation::Compact;
    return Notation::Undecided;
}

// Relocations can drop a piece onto another one, so the counts are taken
// from the board rather than trusted.
void TakeCountsFromBoard(Position& board) {
    const PieceCounts counts = CountPiecesOnBoard(board);
    board.WhiteCount = static_cast<std::uint8_t>(counts.White);
    board.BlackCount = static_cast<std::uint8_t>(counts.Black);
}

TokenOutcome PlayCellToken(Position& board, std::string_view token) {
    if (token == ".") {
        board.SideToMove ^= 1;
        return TokenOutcome::Played;
    }
    if (token.size() < 4) return TokenOutcome::PassedOver;
    const std::uint8_t from = CellNamed(token[0], token[1]);
    if (from == NoCell) return TokenOutcome::BadSquare;
    const std::uint8_t to = CellNamed(token[2], token[3]);
    if (to == NoCell) return TokenOutcome::BadSquare;
    // Lift before putting down, so that a token naming one square twice
    // leaves its piece where it stands instead of wiping it out.
    const std::uint8_t piece = board.Board[from];
    const std::uint8_t covered = board.Board[to];
    board.Board[from] = Empty;
    board.Board[to] = piece;
    board.SideToMove ^= 1;
    // A relocation knows no rules: a man put on its own last row would stand
    // where it should have been crowned, a position no game can reach and
    // one the program's own files refuse.
    if (!CheckPositionText(PositionToString(board)).empty()) {
        board.SideToMove ^= 1;
        board.Board[to] = covered;
        board.Board[from] = piece;
        return TokenOutcome::ImpossiblePosition;
    }
    TakeCountsFromBoard(board);  // later moves of the line start from them
    return TokenOutcome::Played;
}

TokenOutcome PlayCompactToken(Position& board, MoveStack& moves, std::string_view token) {
    if (token.size() < 3) return TokenOutcome::PassedOver;
    const std::size_t nameAt = token.size() == 3 ? 1 : 2;
    const std::uint8_t to = CellNamed(token[nameAt], token[nameAt + 1]);
    if (to == NoCell) return TokenOutcome::BadSquare;
    const int file = FileIndex(token[0]);
    if (file < 0) return TokenOutcome::PassedOver;

    GenerateMoves(board, moves, 0);
    for (int i = 1; i <= moves.MoveListEnd[0]; ++i) {
        const Move m = moves.MoveList[i];
        if (m.To == to && OnFile(m.From, file)) {
            MakeMove(board, m);
            return TokenOutcome::Played;
        }
    }
    return TokenOutcome::PassedOver;
}

BookReadResult ReadFailure(const std::string& path, const std::string& reason) {
    return {false, "Cannot read the opening book \"" + path + "\": " + reason};
}

}  // namespace

BookReadResult ReadBook(const std::string& path, OpeningBook& book) {
    for (std::string& entry : book) entry.clear();

    RegularFile file(path);
    if (!file.Refusal().empty()) return ReadFailure(path, file.Refusal());
    if (!file.IsOpen()) return ReadFailure(path, SystemErrorText(file.SystemError()));

    const auto tooLong = [&path](std::size_t line) {
        return ReadFailure(path, "line " + std::to_string(line + 1) + " is longer than " +
                                     std::to_string(MaxBookLineLength) + " characters");
    };
    // A line has ended: without the carriage return of a CR LF end, it must
    // keep to the limit.
    const auto lineDone = [](std::string& entry) {
        if (!entry.empty() && entry.back() == '\r') entry.pop_back();
        if (entry.size() <= MaxBookLineLength) return true;
        entry.clear();
        return false;
    };

    char buffer[65536];
    std::size_t line = 0;
    while (line < book.size()) {
        const std::size_t got = file.Read(buffer, sizeof buffer);
        if (got == 0) break;
        std::string_view chunk(buffer, got);
        while (!chunk.empty() && line < book.size()) {
            const std::size_t end = chunk.find('\n');
            std::string& entry = book[line];
            entry.append(chunk.substr(0, end));
            // Room for the carriage return still; past it the line is too
            // long whatever follows, and no more of it is kept.
            if (entry.size() > MaxBookLineLength + 1) {
                entry.clear();
                return tooLong(line);
            }
            if (end == std::string_view::npos) break;
            if (!lineDone(entry)) return tooLong(line);
            chunk.remove_prefix(end + 1);
            ++line;
        }
    }
    if (file.SystemError() != 0) return ReadFailure(path, SystemErrorText(file.SystemError()));
    // The last line may end with the file instead of a line end.
    if (line < book.size() && !lineDone(book[line])) return tooLong(line);
    return {};
}

BookPlayResult PlayBookLine(Position& board, MoveStack& moves, const std::string& line) {
    BookPlayResult result;
    Notation notation = Notation::Undecided;
    std::string_view rest = line;
    do {
        const std::string_view token = NextToken(rest, ' ');
        if (notation == Notation::Undecided) notation = NotationFixedBy(token);

        TokenOutcome outcome = TokenOutcome::PassedOver;
        if (notation == Notation::Compact)
            outcome = PlayCompactToken(board, moves, token);
        else if (notation == Notation::Cell)
            outcome = PlayCellToken(board, token);

        if (outcome == TokenOutcome::BadSquare || outcome == TokenOutcome::ImpossiblePosition) {
            result.ok = false;
            result.fault =
                outcome == TokenOutcome::BadSquare ? BookFault::UnknownSquare : BookFault::ImpossiblePosition;
            result.badToken = token;
            break;
        }
        if (outcome == TokenOutcome::Played)
            ++result.tokensPlayed;
        else
            ++result.tokensPassedOver;
    } while (!rest.empty());

    TakeCountsFromBoard(board);
    board.HashKey = ComputeHashKey(board);
    return result;
}

BookPlayResult PlayRandomOpening(Position& board, MoveStack& moves, const OpeningBook& book, RandomSource& random,
                                 int* lineIndex) {
    const int index = static_cast<int>(random.Below(BookLines));
    if (lineIndex != nullptr) *lineIndex = index;
    return PlayBookLine(board, moves, book[static_cast<std::size_t>(index)]);
}

}  // namespace korvel
