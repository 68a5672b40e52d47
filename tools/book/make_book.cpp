// Makes the opening book "fly.dat", and the test book of openings with a
// small edge that measuring matches play from.
//
//   make_book OUTPUT               writes the book
//   make_book --check FILE         prints every line of a book with its score
//   make_book --small-edge OUTPUT  writes the test book (see MakeSmallEdgeBook)
//
// The book starts from named openings of Russian draughts, written below as
// they are known in the literature, and grows them with moves the engine
// finds sound: at every branch only moves within a small margin of the best
// are followed. Every line must end in a quiet position (no capture due),
// with equal material and a fixed-depth score within the limit for either
// side. Lines of quiet moves only are partly written in cell notation, and a
// few lines hand the first move to Black with a ".". The output is the same on
// every run: keys are fixed and every search starts from an empty table.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "book_check.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/pieces_and_moves.h"
#include "engine/position.h"
#include "files/book.h"
#include "notation/io.h"
#include "search/bucket_table.h"
#include "search/hash.h"
#include "search/sort.h"
#include "search/think.h"

using namespace korvel;

namespace {

// The maker's one board, on which it plays out and scores its lines, with
// the engine's functions bound to it.
Position TheBoard;
MoveStack TheMoves;
std::uint8_t& SideToMove = TheBoard.SideToMove;
std::uint8_t& WhiteCount = TheBoard.WhiteCount;
std::uint8_t& BlackCount = TheBoard.BlackCount;
std::uint64_t& HashKey = TheBoard.HashKey;
Move (&MoveList)[MoveListPlies * MaxMovesPerPly + 1] = TheMoves.MoveList;
std::int32_t (&MoveListEnd)[MoveListPlies + 1] = TheMoves.MoveListEnd;
void SetStartPosition() { korvel::SetStartPosition(TheBoard); }
std::string PositionToString() { return korvel::PositionToString(TheBoard); }
std::uint64_t ComputeHashKey() { return korvel::ComputeHashKey(TheBoard); }
void MakeMove(const Move& m) { korvel::MakeMove(TheBoard, m); }
void UnmakeMove(const Move& m) { korvel::UnmakeMove(TheBoard, m); }
void GenerateMoves(int ply) { korvel::GenerateMoves(TheBoard, TheMoves, ply); }
OpeningBook Book;

constexpr int MinPlies = 4;
constexpr int MaxPlies = 12;
// A move is followed when it scores no worse than the best by this much.
constexpr std::int32_t SoundMargin = 25;
// Stricter than the tests' limit, so that the book keeps clear of it.
constexpr std::int32_t MakerScoreLimit = 45;
constexpr int ScoutDepth = 5;    // scores of candidate moves
constexpr int ConfirmDepth = 8;  // a second look at every line kept
constexpr int PassLines = 10;    // lines in which Black moves first
constexpr int CellLines = 40;    // lines written in cell notation

struct NamedLine {
    const char* name;
    const char* moves;  // compact notation
};

// The openings the book is grown from. A line may stop in the middle of an
// exchange; the maker completes it with the engine's moves.
constexpr NamedLine NamedLines[] = {
    {"Городская партия", "cd4 dc5 bc3 fg5 cb4 gh4 b:d6 e:c5"},
    {"Городская партия, московская система", "cd4 dc5 bc3 fg5 cb4 gf6 b:d6 e:c5"},
    {"Городская партия, обменная система", "cd4 dc5 bc3 fg5 cb4 ba5"},
    {"Городская партия с 2.dc3", "cd4 dc5 dc3 fg5 cb4 gh4 b:d6 c:c3"},
    {"Городская партия с 3.gf4", "cd4 dc5 bc3 fg5 gf4"},
    {"Отказанная городская партия", "cd4 dc5 dc3 fg5 gh4 gf4 e:g5 h:f4 fg3 c:e3 g:e5"},
    {"Старая партия", "cd4 dc5 bc3 ed6"},
    {"Отыгрыш", "cd4 dc5 bc3 cd6 cb4 ba5 d:b6 a:c3 d:b4 a:c5"},
    {"Кол", "cd4 ba5 dc5 d:b4 a:c5 fg5"},
    {"Кол, 3...fe5", "cd4 ba5 dc5 d:b4 a:c5 fe5 bc3 gf6 ab2 hg7 gf4 e:g3"},
    {"Кол, 3...cb6", "cd4 ba5 dc5 d:b4 a:c5 cb6 gf4 b:d4 e:c5 fg5 hg3 g:e3"},
    {"Кол, 3...cd6", "cd4 ba5 dc5 d:b4 a:c5 cd6"},
    {"Киевская защита", "cd4 fg5 bc3 gh4 cb4 hg5 dc5 b:d4 e:c5 cb6 de3 b:d4"},
    {"Защита Святого - Коршунова", "cd4 fg5 bc3 gh4 cb4 de5 d:f6 e:g5"},
    {"Обратный перекрёсток", "cd4 de5 bc3 ed6 gh4 dc5"},
    {"Обратный перекрёсток, 3...fe7", "cd4 de5 bc3 ed6 gh4 fe7"},
    {"Отказанный обратный перекрёсток", "cd4 de5 bc3 ed6 gh4 hg5 fg3"},
    {"Отказанный обратный перекрёсток, 4.ab2", "cd4 de5 bc3 ed6 gh4 hg5 ab2"},
    {"Отказанный обратный перекрёсток, 3...fe7 4.ab2 bc5", "cd4 de5 bc3 ed6 gh4 fe7 ab2 bc5"},
    {"Отказанный обратный перекрёсток, 3...fe7 4.ab2 ba5", "cd4 de5 bc3 ed6 gh4 fe7 ab2 ba5"},
    {"Игра Романычева", "cd4 fe5 d:f6 e:g5"},
    {"Гибельное начало", "cd4 fe5 d:f6 g:e5 ab4"},
    {"Обратная игра Бодянского", "cd4 hg5 gh4"},
    {"Отказанная обратная игра Бодянского, 2.bc3", "cd4 hg5 bc3"},
    {"Центральная партия", "cd4 hg5 gf4 gh6"},
    {"Тычок", "cd4 hg5 gf4 gh4 dc5 b:d4 e:c5 d:b4 a:c5 fe5 f:d6 c:e5"},
    {"Обратная городская партия", "cb4 fe5 ef4 gf6 ba5 fg5 bc3 g:e3 d:f4"},
    {"Обратная городская партия, 2...ef6", "cb4 fe5 ef4 ef6 ba5 fg5 bc3 g:e3 d:f4"},
    {"Обратный тычок", "cb4 fe5 bc3 ef4 g:e5 d:f4 e:g5 h:f4"},
    {"Обратный тычок, 1...fg5", "cb4 fg5 bc3 gf4 g:e5 d:f4 e:g5 h:f4"},
    {"Обратный кол", "gh4 fe5 cb4 ef4 e:g5 h:f4 bc3 bc5"},
    {"Игра Бодянского", "ab4 ba5 ed4 cb6 ba3 bc5 d:b6 a:c7"},
    {"Игра Бодянского, 4...a:c5", "ab4 ba5 ed4 cb6 ba3 bc5 d:b6 a:c5"},
    {"Игра Бодянского, 2...ab6", "ab4 ba5 ed4 ab6"},
    {"Двойная игра Бодянского", "ab4 hg5 gh4"},
    {"Игра Каулена", "gf4 fe5 hg3 ed4 c:e5 hg5 f:h6 d:h2"},
    {"Игра Филиппова", "ed4 de5 ab4 hg5"},
    {"Игра Боброва", "ef4 fg5 de3"},
    {"Игра Шмульяна", "ef4 fg5 cb4 g:e3 d:f4"},
    {"Обратная игра Боброва", "gf4 dc5 cb4 ed6"},
};

struct Line {
    bool blackFirst = false;
    std::vector<Move> moves;
};

void SetUpLine(const Line& line) {
    SetStartPosition();
    if (line.blackFirst) {
        SideToMove = 1;
        HashKey = ComputeHashKey();
    }
    for (const Move& m : line.moves) MakeMove(m);
}

// The legal moves of the position on the board, in a fixed order that does
// not depend on what the search last learned.
std::vector<Move> LegalMoves() {
    GenerateMoves(0);
    std::vector<Move> moves(MoveList + 1, MoveList + 1 + MoveListEnd[0]);
    std::stable_sort(moves.begin(), moves.end(),
                     [](const Move& a, const Move& b) { return a.From != b.From ? a.From < b.From : a.To < b.To; });
    return moves;
}

bool OnFile(std::uint8_t cell, int file) {
    for (std::uint8_t c : FileCells[file])
        if (c == cell) return true;
    return false;
}

// How many legal moves a compact token of this file and square would match.
int CompactMatches(const std::vector<Move>& legal, int file, std::uint8_t to) {
    int count = 0;
    for (const Move& m : legal)
        if (m.To == to && OnFile(m.From, file)) ++count;
    return count;
}

std::string CompactToken(const Move& m) {
    std::string token(1, SquareNames[m.From][0]);
    if (m.CaptureCount != 0) token += ':';
    return token + SquareNames[m.To];
}

// The line in book notation, or "" when some move cannot be written
// unambiguously in the notation asked for.
std::string Encode(const Line& line, bool cellNotation) {
    if (line.blackFirst && !cellNotation) return "";
    SetUpLine(Line{line.blackFirst, {}});
    std::string text = line.blackFirst ? "." : "";
    for (const Move& m : line.moves) {
        const std::vector<Move> legal = LegalMoves();
        std::string token;
        if (cellNotation) {
            if (m.CaptureCount != 0) return "";
            token = std::string(SquareNames[m.From]) + SquareNames[m.To];
        } else {
            if (CompactMatches(legal, SquareNames[m.From][0] - 'a', m.To) != 1) return "";
            token = CompactToken(m);
        }
        if (!text.empty()) text += ' ';
        text += token;
        MakeMove(m);
    }
    return text;
}

std::string Key(const Line& line) {
    std::string key = line.blackFirst ? "." : "";
    for (const Move& m : line.moves) key += ' ' + MoveToLongText(m);
    return key;
}

Line ParseNamed(const NamedLine& named) {
    Line line;
    SetStartPosition();
    std::string rest = named.moves;
    while (!rest.empty()) {
        const std::string token = SplitToken(rest, ' ');
        const std::string square = token.substr(token.size() - 2);
        std::uint8_t to = 0;
        for (int cell = 0; cell < BoardCells; ++cell)
            if (square == SquareNames[cell]) to = static_cast<std::uint8_t>(cell);
        const std::vector<Move> legal = LegalMoves();
        const int file = token[0] - 'a';
        const Move* found = nullptr;
        for (const Move& m : legal)
            if (m.To == to && OnFile(m.From, file)) found = &m;
        if (to == 0 || CompactMatches(legal, file, to) != 1) {
            std::fprintf(stderr, "%s: token %s is not one legal move\n", named.name, token.c_str());
            std::exit(1);
        }
        line.moves.push_back(*found);
        MakeMove(*found);
    }
    return line;
}

struct Scored {
    std::int32_t score;
    Move move;
};

// The sound moves of the position on the board, best first.
const std::vector<Scored>& SoundMoves() {
    static std::map<std::string, std::vector<Scored>> memo;
    const std::string position = PositionToString();
    auto found = memo.find(position);
    if (found != memo.end()) return found->second;

    std::vector<Scored> scored;
    const std::uint64_t key = HashKey;
    for (const Move& m : LegalMoves()) {
        MakeMove(m);
        scored.push_back({-bookcheck::ScorePosition(TheBoard, ScoutDepth), m});
        UnmakeMove(m);
        HashKey = key;
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    std::vector<Scored> sound;
    for (const Scored& s : scored)
        if (s.score >= scored.front().score - SoundMargin) sound.push_back(s);
    return memo.emplace(position, sound).first->second;
}

// Whether a line may end here: nothing to capture, a real choice of moves,
// equal material and a level score at two depths.
bool GoodEnding(const Line& line) {
    static std::map<std::string, bool> memo;
    SetUpLine(line);
    const std::string position = PositionToString();
    auto found = memo.find(position);
    if (found != memo.end()) return found->second;

    bool good = !bookcheck::CaptureIsDue(TheBoard) && LegalMoves().size() >= 2 && WhiteCount == BlackCount;
    if (good) good = std::abs(bookcheck::ScorePosition(TheBoard, bookcheck::CheckDepth)) <= MakerScoreLimit;
    if (good) good = std::abs(bookcheck::ScorePosition(TheBoard, ConfirmDepth)) <= MakerScoreLimit;
    memo.emplace(position, good);
    return good;
}

// Grows line through sound moves, branching[k] ways at ply k (1 past the
// end of the list), and collects every good ending of MinPlies..maxPlies.
void Grow(const Line& line, int maxPlies, const std::vector<int>& branching, bool quietOnly, std::vector<Line>& out) {
    const int ply = static_cast<int>(line.moves.size());
    if (ply >= MinPlies && GoodEnding(line)) out.push_back(line);
    if (ply >= maxPlies) return;
    SetUpLine(line);
    if (quietOnly && bookcheck::CaptureIsDue(TheBoard)) return;
    const std::vector<Scored> sound = SoundMoves();  // a copy: the memo grows
    const int ways = ply < static_cast<int>(branching.size()) ? branching[ply] : 1;
    int taken = 0;
    for (const Scored& s : sound) {
        if (taken == ways) break;
        Line next = line;
        next.moves.push_back(s.move);
        if (quietOnly) {
            // A move that lets the other side capture would end a quiet line.
            SetUpLine(next);
            if (bookcheck::CaptureIsDue(TheBoard)) continue;
        }
        ++taken;
        Grow(next, maxPlies, branching, quietOnly, out);
    }
}

// Finishes a named line that stops inside an exchange with the engine's
// choices, so that it ends quietly.
Line Settle(Line line) {
    while (static_cast<int>(line.moves.size()) < MaxPlies) {
        SetUpLine(line);
        if (!bookcheck::CaptureIsDue(TheBoard)) break;
        line.moves.push_back(SoundMoves().front().move);
    }
    return line;
}

// Takes lines from the groups in turn, one from each, until enough.
std::vector<Line> RoundRobin(const std::vector<std::vector<Line>>& groups, std::size_t wanted,
                             std::set<std::string>& taken) {
    std::vector<Line> chosen;
    std::vector<std::size_t> next(groups.size(), 0);
    bool progress = true;
    while (chosen.size() < wanted && progress) {
        progress = false;
        for (std::size_t g = 0; g < groups.size() && chosen.size() < wanted; ++g) {
            while (next[g] < groups[g].size()) {
                const Line& line = groups[g][next[g]++];
                if (taken.insert(Key(line)).second) {
                    chosen.push_back(line);
                    progress = true;
                    break;
                }
            }
        }
    }
    return chosen;
}

// Within a group, lines of every length in turn, middle lengths first: the
// book should mostly hold openings of some depth, short and long ones among
// them.
void ByLength(std::vector<Line>& lines) {
    constexpr int Order[] = {8, 6, 10, 7, 9, 5, 11, 12, 4};
    std::vector<std::vector<Line>> byLength(MaxPlies + 1);
    for (const Line& l : lines) byLength[l.moves.size()].push_back(l);
    std::vector<Line> mixed;
    for (std::size_t round = 0; mixed.size() < lines.size(); ++round)
        for (int length : Order)
            if (round < byLength[length].size()) mixed.push_back(byLength[length][round]);
    lines = mixed;
}

int MakeBook(const char* path) {
    std::set<std::string> taken;
    std::vector<Line> book;

    // 1. The named openings, and their sound beginnings of four plies or more.
    std::vector<std::vector<Line>> named;
    for (const NamedLine& n : NamedLines) {
        const Line full = Settle(ParseNamed(n));
        std::vector<Line> group;
        if (full.moves.size() >= MinPlies && GoodEnding(full))
            group.push_back(full);
        else {
            SetUpLine(full);
            const bool capture = bookcheck::CaptureIsDue(TheBoard);
            std::fprintf(stderr, "note: %s is kept as a stem only (%zu plies, %s, material %d:%d, score %d)\n", n.name,
                         full.moves.size(), capture ? "capture due" : "quiet", WhiteCount, BlackCount,
                         bookcheck::ScorePosition(TheBoard, bookcheck::CheckDepth));
        }
        for (std::size_t k = full.moves.size(); k-- > MinPlies;) {
            Line prefix{false, {full.moves.begin(), full.moves.begin() + static_cast<long>(k)}};
            if (GoodEnding(prefix)) group.push_back(prefix);
        }
        named.push_back(group);
        for (const Line& l : group)
            if (taken.insert(Key(l)).second) book.push_back(l);
    }
    std::fprintf(stderr, "named lines and their beginnings: %zu\n", book.size());

    // 2. The named openings grown on by the engine's sound moves.
    std::vector<std::vector<Line>> grown;
    for (const NamedLine& n : NamedLines) {
        const Line stem = Settle(ParseNamed(n));
        std::vector<Line> group;
        const int from = static_cast<int>(stem.moves.size());
        std::vector<int> branching(MaxPlies, 1);
        for (int k = from; k < MaxPlies && k < from + 2; ++k) branching[k] = 2;
        Grow(stem, std::min(MaxPlies, from + 4), branching, false, group);
        ByLength(group);
        grown.push_back(group);
    }

    // 3. Every first move of White with every reply, grown the same way.
    std::vector<std::vector<Line>> tree;
    {
        SetStartPosition();
        const std::vector<Move> firsts = LegalMoves();
        for (const Move& first : firsts) {
            SetUpLine(Line{false, {first}});
            for (const Move& reply : LegalMoves()) {
                std::vector<Line> group;
                Grow(Line{false, {first, reply}}, 10, {1, 1, 3, 2, 2, 1, 1, 1, 1, 1}, false, group);
                ByLength(group);
                tree.push_back(group);
            }
        }
    }

    // 4. Black moves first: quiet lines only, as cell notation cannot capture.
    std::vector<Line> passLines;
    {
        std::vector<std::vector<Line>> groups;
        SetUpLine(Line{true, {}});
        for (const Move& first : LegalMoves()) {
            std::vector<Line> group;
            Grow(Line{true, {first}}, 8, {1, 2, 1, 1, 1, 1, 1, 1}, true, group);
            ByLength(group);
            groups.push_back(group);
        }
        passLines = RoundRobin(groups, PassLines, taken);
    }

    const std::size_t wanted = BookLines - book.size() - passLines.size();
    std::vector<std::vector<Line>> rest = grown;
    rest.insert(rest.end(), tree.begin(), tree.end());
    for (const Line& l : RoundRobin(rest, wanted, taken)) book.push_back(l);
    if (book.size() + passLines.size() != static_cast<std::size_t>(BookLines)) {
        std::fprintf(stderr, "only %zu lines found\n", book.size() + passLines.size());
        return 1;
    }

    // 5. Write: some quiet lines in cell notation, the pass lines last.
    std::vector<std::string> texts;
    int cellLeft = CellLines;
    int quietSeen = 0;
    for (const Line& l : book) {
        const bool quiet =
            std::none_of(l.moves.begin(), l.moves.end(), [](const Move& m) { return m.CaptureCount != 0; });
        std::string text;
        if (quiet && cellLeft > 0 && quietSeen++ % 3 == 1) {
            text = Encode(l, true);
            if (!text.empty()) --cellLeft;
        }
        if (text.empty()) text = Encode(l, false);
        if (text.empty()) {
            std::fprintf(stderr, "cannot write %s\n", Key(l).c_str());
            return 1;
        }
        texts.push_back(text);
    }
    for (const Line& l : passLines) texts.push_back(Encode(l, true));

    std::FILE* out = std::fopen(path, "wb");
    if (!out) {
        std::perror(path);
        return 1;
    }
    for (const std::string& t : texts) std::fprintf(out, "%s\n", t.c_str());
    std::fclose(out);
    std::fprintf(stderr, "%zu lines written to %s (%d in cell notation)\n", texts.size(), path,
                 CellLines - cellLeft + PassLines);
    return 0;
}

// The test book: positions a few plies from the start where one side has
// a small edge at a deep search of the selective search (the player), so
// that matches between close engines, each opening played with both
// colours, draw fewer games than from the level book's lines. Every line of
// EdgePlies plies is scored; kept are quiet positions with equal material
// whose score, for the side to move, lies within EdgeLow..EdgeHigh either
// way at EdgeDepth and keeps its side and stays within EdgeLow / 2 ..
// EdgeHigh * 3 / 2 at EdgeConfirmDepth. A deterministic run: fixed keys and
// every search from an empty table.
constexpr int EdgePlies = 6;
constexpr int EdgeDepth = 14;
constexpr int EdgeConfirmDepth = 18;
constexpr std::int32_t EdgeLow = 20;
constexpr std::int32_t EdgeHigh = 60;
constexpr std::size_t EdgeLines = 200;

// The selective search's score of the position on the board, for the side
// to move, at depth, from an empty table of its own.
std::int32_t SelectiveScore(int depth) {
    static HashTable table;
    static BucketTable selectiveTable;
    static std::unique_ptr<Worker> worker;
    if (!worker) {
        table.Init(4);
        selectiveTable.Init(64);
        worker = std::make_unique<Worker>(table);
        worker->SetSelectiveTable(&selectiveTable);
    }
    table.Clear();
    selectiveTable.Clear();
    worker->Pos = TheBoard;
    SearchOptions options;
    options.Kind = SearchKind::Selective;
    options.MaxDepth = depth;
    options.Analysis = true;
    Move best;
    if (!worker->Think(best, options) || worker->LastReport.LineLength == 0) return 0;
    return worker->LastReport.Score;
}

// Every line of plies moves from the start, one for each position reached.
void AllLines(const Line& line, int plies, std::set<std::string>& seen, std::vector<Line>& out) {
    SetUpLine(line);
    if (!seen.insert(PositionToString()).second) return;
    if (static_cast<int>(line.moves.size()) == plies) {
        out.push_back(line);
        return;
    }
    for (const Move& m : LegalMoves()) {
        Line next = line;
        next.moves.push_back(m);
        AllLines(next, plies, seen, out);
    }
}

int MakeSmallEdgeBook(const char* path) {
    std::vector<Line> lines;
    std::set<std::string> seen;
    AllLines(Line{}, EdgePlies, seen, lines);
    std::fprintf(stderr, "%zu positions after %d plies\n", lines.size(), EdgePlies);
    // Grouped by the first two moves, so that the book spreads over the
    // openings rather than filling up with one.
    std::map<std::string, std::vector<Line>> groups;
    std::size_t scored = 0;
    for (const Line& line : lines) {
        if (++scored % 500 == 0) std::fprintf(stderr, "%zu scored\n", scored);
        SetUpLine(line);
        if (bookcheck::CaptureIsDue(TheBoard) || WhiteCount != BlackCount || LegalMoves().size() < 2) continue;
        const std::int32_t score = SelectiveScore(EdgeDepth);
        if (std::abs(score) < EdgeLow || std::abs(score) > EdgeHigh) continue;
        SetUpLine(line);
        const std::int32_t confirmed = SelectiveScore(EdgeConfirmDepth);
        if ((confirmed > 0) != (score > 0) || std::abs(confirmed) < EdgeLow / 2 ||
            std::abs(confirmed) > EdgeHigh * 3 / 2)
            continue;
        groups[MoveToLongText(line.moves[0]) + MoveToLongText(line.moves[1])].push_back(line);
    }
    std::vector<std::vector<Line>> grouped;
    for (auto& [first, group] : groups) grouped.push_back(group);
    std::set<std::string> taken;
    const std::vector<Line> chosen = RoundRobin(grouped, EdgeLines, taken);
    std::FILE* out = std::fopen(path, "wb");
    if (!out) {
        std::perror(path);
        return 1;
    }
    std::size_t written = 0;
    for (const Line& line : chosen) {
        const std::string text = Encode(line, false);
        if (text.empty()) continue;  // a move the compact notation cannot tell apart
        std::fprintf(out, "%s\n", text.c_str());
        ++written;
    }
    std::fclose(out);
    std::fprintf(stderr, "%zu lines written to %s from %zu openings of two plies\n", written, path, grouped.size());
    return 0;
}

int CheckBook(const char* path) {
    const BookReadResult read = ReadBook(path, Book);
    if (!read.ok) {
        std::fprintf(stderr, "%s\n", read.error.c_str());
        return 1;
    }
    int bad = 0;
    for (int i = 0; i < BookLines; ++i) {
        SetStartPosition();
        const BookPlayResult played = PlayBookLine(TheBoard, TheMoves, Book[static_cast<std::size_t>(i)]);
        const std::int32_t score = bookcheck::ScorePosition(TheBoard, bookcheck::CheckDepth);
        const bool sound =
            played.ok && played.tokensPassedOver == 0 && !Book[i].empty() && std::abs(score) <= bookcheck::ScoreLimit;
        if (!sound) ++bad;
        std::printf("%3d %5d %s%s\n", i + 1, score, sound ? "" : "!! ", Book[i].c_str());
    }
    std::printf("%d unsound lines\n", bad);
    return bad == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bookcheck::PrepareEngine();
    if (argc == 3 && std::string(argv[1]) == "--check") return CheckBook(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--small-edge") return MakeSmallEdgeBook(argv[2]);
    if (argc == 2 && argv[1][0] != '-') return MakeBook(argv[1]);
    std::fprintf(stderr, "usage: make_book OUTPUT | make_book --check FILE | make_book --small-edge OUTPUT\n");
    return 2;
}
