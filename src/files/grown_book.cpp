#include "files/grown_book.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/move.h"
#include "files/durablefile.h"
#include "files/ioerror.h"
#include "tables/regularfile.h"

namespace korvel {

namespace {

constexpr char Signature[8] = {'K', 'O', 'R', 'V', 'B', 'O', 'O', 'K'};
constexpr std::uint32_t FormatVersion = 1;
constexpr std::size_t HeaderBytes = 40;
constexpr std::size_t EntryBytes = 12;
// Far beyond any book worth growing, and a bound on what a damaged count
// could make the reader allocate.
constexpr std::size_t MaxEntries = std::size_t{1} << 24;
constexpr std::uint8_t ExpandedFlag = 1;

std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// FNV-1a over the entries: a flipped bit anywhere fails it.
std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

void PutLittle(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t GetLittle(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= std::uint64_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
    return value;
}

std::vector<Move> LegalMovesOf(const Position& position) {
    Position scratch = position;
    // On the heap (a ply's lists are large) and left uninitialised: the
    // generator writes what it reads. One per call, so that the book and
    // its growth keep no state outside their objects.
    const std::unique_ptr<MoveStack> stack(new MoveStack);
    GenerateLegal(scratch, *stack, 0);
    const int count = KeepFirstOfEachOutcome(&stack->MoveList[1], stack->MoveListEnd[0]);
    return {&stack->MoveList[1], &stack->MoveList[1] + count};
}

constexpr std::uint8_t Unvisited = 0;
constexpr std::uint8_t InProgress = 1;
constexpr std::uint8_t Done = 2;

}  // namespace

std::uint64_t BookKey(const Position& position) {
    // Bit n-1 stands for square n, numbered 1..32 from b8 to g1.
    std::uint64_t white = 0, black = 0, kings = 0;
    for (int n = 0; n < 32; ++n) {
        const std::uint8_t piece = position.Board[PlayableCells[n]];
        if (piece & WhiteBit) white |= std::uint64_t{1} << n;
        if (piece & BlackBit) black |= std::uint64_t{1} << n;
        if (piece & KingBit) kings |= std::uint64_t{1} << n;
    }
    std::uint64_t key = Mix(white | black << 32);
    key = Mix(key ^ (kings << 1 | position.SideToMove));
    return key;
}

int GrownBook::Find(std::uint64_t key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? -1 : found->second;
}

int GrownBook::Add(std::uint64_t key, std::int16_t score) {
    const int index = static_cast<int>(entries_.size());
    entries_.push_back({key, score, false});
    index_.emplace(key, index);
    values_.clear();
    prepared_ = false;
    return index;
}

void GrownBook::Prepare() const {
    if (values_.size() != entries_.size()) ComputeValues();
    prepared_ = true;
}

std::string GrownBook::Bytes() const {
    std::vector<GrownBookEntry> sorted = entries_;
    std::sort(sorted.begin(), sorted.end(),
              [](const GrownBookEntry& a, const GrownBookEntry& b) { return a.Key < b.Key; });
    std::string body;
    body.reserve(sorted.size() * EntryBytes);
    for (const GrownBookEntry& entry : sorted) {
        PutLittle(body, entry.Key, 8);
        PutLittle(body, static_cast<std::uint16_t>(entry.Score), 2);
        PutLittle(body, entry.Expanded ? ExpandedFlag : 0, 1);
        PutLittle(body, 0, 1);
    }
    std::string out(Signature, sizeof Signature);
    PutLittle(out, FormatVersion, 4);
    PutLittle(out, sorted.size(), 4);
    PutLittle(out, NodesPerSearch, 4);
    PutLittle(out, PlyCost, 4);
    PutLittle(out, 0, 8);
    PutLittle(out, Checksum(body), 8);
    return out + body;
}

void GrownBook::Write(const std::string& path) const { WriteFileAtomically(path, Bytes()); }

std::string GrownBook::Read(const std::string& path) {
    *this = GrownBook();
    const RegularFileText file =
        ReadRegularFile(path, HeaderBytes + MaxEntries * EntryBytes, "it is larger than any book");
    const std::string opening = "Cannot read the book \"" + path + "\": ";
    if (!file.refusal.empty()) return opening + file.refusal;
    if (file.systemError != 0) return opening + SystemErrorText(file.systemError);
    return ReadBytes(file.text, path);
}

std::string GrownBook::ReadBytes(std::string_view bytes, const std::string& name) {
    *this = GrownBook();
    const auto refuse = [this, &name](const std::string& fault) {
        *this = GrownBook();
        return "Cannot read the book \"" + name + "\": " + fault + "; the engine plays without it";
    };
    if (bytes.size() < HeaderBytes || std::memcmp(bytes.data(), Signature, sizeof Signature) != 0)
        return refuse("it is no Korvel book (its first bytes are not KORVBOOK)");
    const std::uint64_t version = GetLittle(bytes, 8, 4);
    if (version != FormatVersion)
        return refuse("it is a book of format " + std::to_string(version) + ", this version reads format " +
                      std::to_string(FormatVersion));
    const std::size_t count = GetLittle(bytes, 12, 4);
    if (count > MaxEntries || bytes.size() != HeaderBytes + count * EntryBytes)
        return refuse("it is damaged: it announces " + std::to_string(count) + " positions but holds " +
                      std::to_string((bytes.size() - HeaderBytes) / EntryBytes) +
                      (bytes.size() < HeaderBytes + count * EntryBytes ? " (cut short)" : " and more"));
    if (Checksum(bytes.substr(HeaderBytes)) != GetLittle(bytes, 32, 8))
        return refuse("it is damaged: its checksum does not match its contents");
    NodesPerSearch = static_cast<std::uint32_t>(GetLittle(bytes, 16, 4));
    PlyCost = static_cast<std::uint32_t>(GetLittle(bytes, 20, 4));
    entries_.reserve(count);
    index_.reserve(count);
    std::uint64_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = HeaderBytes + i * EntryBytes;
        const std::uint64_t key = GetLittle(bytes, at, 8);
        const auto score = static_cast<std::int16_t>(static_cast<std::uint16_t>(GetLittle(bytes, at + 8, 2)));
        const std::uint64_t flags = GetLittle(bytes, at + 10, 2);
        const std::string which = "position " + std::to_string(i + 1);
        if (i > 0 && key <= previous) return refuse("it is damaged: " + which + " is out of order");
        if ((flags & ~std::uint64_t{ExpandedFlag}) != 0)
            return refuse("it is damaged: " + which + " has unknown flags");
        if (score > WinScore || score < -WinScore)
            return refuse("it is damaged: " + which + " has an impossible score");
        previous = key;
        Add(key, score);
        entries_.back().Expanded = (flags & ExpandedFlag) != 0;
    }
    Prepare();
    return {};
}

std::vector<BookChild> GrownBook::Children(const Position& position, int index) const {
    const auto at = static_cast<std::size_t>(index);
    if (!entries_[at].Expanded) return {};
    if (children_.size() < entries_.size()) {
        children_.resize(entries_.size());
        childrenFound_.resize(entries_.size(), 0);
    }
    if (!childrenFound_[at] && prepared_) {
        // Ready for readers on several threads: nothing cached is changed.
        std::vector<BookChild> found;
        for (const Move& m : LegalMovesOf(position)) {
            Position next = position;
            MakeMove(next, m);
            const int child = Find(BookKey(next));
            if (child >= 0) found.push_back({m, child});
        }
        return found;
    }
    if (!childrenFound_[at]) {
        for (const Move& m : LegalMovesOf(position)) {
            Position next = position;
            MakeMove(next, m);
            const int child = Find(BookKey(next));
            if (child >= 0) children_[at].push_back({m, child});
        }
        childrenFound_[at] = 1;
    }
    return children_[at];
}

std::int32_t GrownBook::Value(int index) const {
    if (values_.size() != entries_.size()) ComputeValues();
    return values_[static_cast<std::size_t>(index)];
}

void GrownBook::ComputeValues() const {
    values_.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) values_[i] = entries_[i].Score;
    valueState_.assign(entries_.size(), Unvisited);
    Position start;
    SetStartPosition(start);
    const int root = Find(BookKey(start));
    if (root >= 0) ValueFrom(start, root);
}

// Depth first from the initial position, each position once. A position met
// again on its own path (kings going round) counts by its own score there,
// so that a cycle cannot feed on itself.
std::int32_t GrownBook::ValueFrom(const Position& position, int index) const {
    const auto at = static_cast<std::size_t>(index);
    if (valueState_[at] == Done) return values_[at];
    if (valueState_[at] == InProgress) return entries_[at].Score;
    valueState_[at] = InProgress;
    if (entries_[at].Expanded) {
        std::int32_t best = -WinScore - 1;
        for (const BookChild& child : Children(position, index)) {
            Position next = position;
            MakeMove(next, child.Played);
            best = std::max(best, -ValueFrom(next, child.Index));
        }
        if (best >= -WinScore) values_[at] = best;
    }
    valueState_[at] = Done;
    return values_[at];
}

std::vector<BookMove> GrownBook::Moves(const Position& position) const {
    std::vector<BookMove> moves;
    const int index = Find(BookKey(position));
    if (index < 0 || !entries_[static_cast<std::size_t>(index)].Expanded) return moves;
    for (const BookChild& child : Children(position, index)) moves.push_back({child.Played, -Value(child.Index)});
    std::stable_sort(moves.begin(), moves.end(),
                     [](const BookMove& a, const BookMove& b) { return a.Value > b.Value; });
    return moves;
}

std::vector<BookMove> GrownBook::SoundMoves(const Position& position, std::int32_t margin) const {
    std::vector<BookMove> moves = Moves(position);
    if (moves.empty()) return moves;
    const std::int32_t floor = moves.front().Value - margin;
    moves.erase(std::find_if(moves.begin(), moves.end(), [floor](const BookMove& m) { return m.Value < floor; }),
                moves.end());
    return moves;
}

}  // namespace korvel

namespace korvel {

std::optional<Move> ChooseBookMove(const GrownBook& book, const Position& position, RandomSource& random,
                                   std::int32_t margin) {
    const std::vector<BookMove> moves = book.SoundMoves(position, margin);
    if (moves.empty()) return std::nullopt;
    return moves[random.Below(static_cast<std::uint32_t>(moves.size()))].Played;
}

std::vector<Move> RandomBookOpening(const GrownBook& book, RandomSource& random, int plies, std::int32_t margin) {
    std::vector<Move> opening;
    Position position;
    SetStartPosition(position);
    while (static_cast<int>(opening.size()) < plies) {
        const std::optional<Move> m = ChooseBookMove(book, position, random, margin);
        if (!m) break;
        MakeMove(position, *m);
        opening.push_back(*m);
    }
    return opening;
}

}  // namespace korvel
