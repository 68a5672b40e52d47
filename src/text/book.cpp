#include "text/book.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "engine/vars.h"
#include "search/sort.h"
#include "text/io.h"

namespace korvel {

std::array<std::string, BookLines> Book;

namespace {

enum class Notation { Undecided, Cell, Compact };

enum class TokenOutcome { Played, PassedOver, BadSquare };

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

Notation NotationFixedBy(const std::string& token) {
    if (token == "." || token.size() == 4) return Notation::Cell;
    if (token.size() == 3) return Notation::Compact;
    return Notation::Undecided;
}

// Relocations can drop a piece onto another one, so the counts are taken
// from the board rather than trusted.
void TakeCountsFromBoard() {
    const PieceCounts counts = CountPiecesOnBoard();
    WhiteCount = static_cast<std::uint8_t>(counts.White);
    BlackCount = static_cast<std::uint8_t>(counts.Black);
}

TokenOutcome PlayCellToken(const std::string& token) {
    if (token == ".") {
        SideToMove ^= 1;
        return TokenOutcome::Played;
    }
    if (token.size() < 4) return TokenOutcome::PassedOver;
    const std::uint8_t from = CellNamed(token[0], token[1]);
    if (from == NoCell) return TokenOutcome::BadSquare;
    const std::uint8_t to = CellNamed(token[2], token[3]);
    if (to == NoCell) return TokenOutcome::BadSquare;
    // Lift before putting down, so that a token naming one square twice
    // leaves its piece where it stands instead of wiping it out.
    const std::uint8_t piece = Board[from];
    Board[from] = Empty;
    Board[to] = piece;
    TakeCountsFromBoard();  // later moves of the line start from them
    SideToMove ^= 1;
    return TokenOutcome::Played;
}

TokenOutcome PlayCompactToken(const std::string& token) {
    if (token.size() < 3) return TokenOutcome::PassedOver;
    const std::size_t nameAt = token.size() == 3 ? 1 : 2;
    const std::uint8_t to = CellNamed(token[nameAt], token[nameAt + 1]);
    if (to == NoCell) return TokenOutcome::BadSquare;
    const int file = FileIndex(token[0]);
    if (file < 0) return TokenOutcome::PassedOver;

    GenerateMoves(0);
    for (int i = 1; i <= MoveListEnd[0]; ++i) {
        const tmove m = MoveList[i];
        if (m.To == to && OnFile(m.From, file)) {
            MakeMove(m);
            return TokenOutcome::Played;
        }
    }
    return TokenOutcome::PassedOver;
}

const char* ReadErrorText(int error) {
    switch (error) {
        case ENOENT: return "File not found";
        case ENAMETOOLONG: return "Invalid filename";
        case EMFILE:
        case ENFILE: return "Too many open files";
        case EACCES:
        case EPERM: return "File access denied";
        default: return nullptr;
    }
}

BookReadResult ReadFailure(const std::string& path, int error) {
    std::string reason;
    if (const char* text = ReadErrorText(error))
        reason = text;
    else
        reason = "I/O error " + std::to_string(error);
    return {false, "Cannot read the opening book \"" + path + "\": " + reason};
}

}  // namespace

BookReadResult ReadBook(const std::string& path) {
    for (std::string& entry : Book) entry.clear();

    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return ReadFailure(path, errno);

    BookReadResult result;
    for (std::string& entry : Book) {
        int c = std::getc(file);
        if (c == EOF) break;
        while (c != EOF && c != '\n') {
            entry.push_back(static_cast<char>(c));
            c = std::getc(file);
        }
        if (!entry.empty() && entry.back() == '\r') entry.pop_back();
        if (c == EOF) break;
    }
    if (std::ferror(file)) result = ReadFailure(path, errno);
    std::fclose(file);
    return result;
}

BookPlayResult PlayBookLine(const std::string& line) {
    BookPlayResult result;
    Notation notation = Notation::Undecided;
    std::string rest = line;
    do {
        const std::string token = SplitToken(rest, ' ');
        if (notation == Notation::Undecided) notation = NotationFixedBy(token);

        TokenOutcome outcome = TokenOutcome::PassedOver;
        if (notation == Notation::Compact)
            outcome = PlayCompactToken(token);
        else if (notation == Notation::Cell)
            outcome = PlayCellToken(token);

        if (outcome == TokenOutcome::BadSquare) {
            result.ok = false;
            result.badToken = token;
            break;
        }
        if (outcome == TokenOutcome::Played)
            ++result.tokensPlayed;
        else
            ++result.tokensPassedOver;
    } while (!rest.empty());

    TakeCountsFromBoard();
    HashKey = ComputeHashKey();
    return result;
}

BookPlayResult PlayRandomOpening(int* lineIndex) {
    const int index = static_cast<int>(Random(BookLines));
    if (lineIndex != nullptr) *lineIndex = index;
    return PlayBookLine(Book[index]);
}

}  // namespace korvel
