#include "tables/probe.h"

#include <array>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "engine/position.h"
#include "tables/material.h"
#include "tables/movegen.h"
#include "tables/tablefile.h"

namespace korvel::tables {

struct TableSet::Table {
    explicit Table(const std::filesystem::path& path) : file(path) {}
    TableFile file;
    mutable std::mutex lock;
    mutable std::unordered_map<std::uint32_t, std::shared_ptr<const std::vector<std::uint8_t>>> blocks;
    // Set once, with damage written before it: a probe that sees it set
    // reads damage without the lock.
    mutable std::atomic<bool> damaged{false};
    mutable std::string damage;
};

struct TableSet::DamageLog {
    DamageListener listener;
    std::mutex lock;
    std::vector<std::string> untaken;
};

std::optional<Absolute> AbsoluteFromText(std::string_view text, std::string* problem) {
    if (const std::string fault = CheckPositionText(text); !fault.empty()) {
        if (problem) *problem = fault;
        return std::nullopt;
    }
    Absolute a;
    for (int k = 0; k < SquareCount; ++k) {
        switch (text[k]) {
            case 'w': a.whiteMen |= Bit(k); break;
            case 'W': a.whiteKings |= Bit(k); break;
            case 'b': a.blackMen |= Bit(k); break;
            case 'B': a.blackKings |= Bit(k); break;
            default: break;
        }
    }
    a.whiteToMove = text[32] == 'w';
    return a;
}

namespace {

// The square of each playable cell of the engine's board, in the order of
// the position string; -1 for border cells.
constexpr std::array<std::int8_t, BoardCells> SquareOfCell = [] {
    std::array<std::int8_t, BoardCells> squares{};
    squares.fill(-1);
    for (int k = 0; k < SquareCount; ++k) squares[PlayableCells[k]] = static_cast<std::int8_t>(k);
    return squares;
}();

}  // namespace

Absolute AbsoluteOf(const Position& position) {
    const BoardMasks masks = ReadMasks(position);
    Absolute a;
    // Visits pieces, not cells: the tables' positions have only a few.
    for (std::uint64_t cells = masks.white | masks.black; cells != 0; cells &= cells - 1) {
        const int cell = __builtin_ctzll(cells);
        const std::uint64_t bit = std::uint64_t{1} << cell;
        const SquareMask square = Bit(SquareOfCell[cell]);
        const bool king = (masks.kings & bit) != 0;
        if (masks.white & bit)
            (king ? a.whiteKings : a.whiteMen) |= square;
        else
            (king ? a.blackKings : a.blackMen) |= square;
    }
    a.whiteToMove = position.SideToMove == 0;
    return a;
}

TableSet::TableSet(const std::vector<std::filesystem::path>& folders, std::size_t cacheBytes)
    : damage_(std::make_unique<DamageLog>()) {
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with("tb_") || !name.ends_with(".ktb")) continue;
            try {
                auto table = std::make_unique<Table>(entry.path());
                const std::uint32_t key = table->file.material().Key();
                if (TableFileName(table->file.material()) != name)
                    throw TableFileError(entry.path().string() + ": holds the table of " +
                                         table->file.material().Name() + ", not the one its name says");
                tables_.emplace(key, std::move(table));
            } catch (const TableFileError& fault) {
                problems_.push_back(fault.what());
            }
        }
    }
    for (int pieces = 2;; ++pieces) {
        bool all = true;
        for (const Material& m : MaterialsUpTo(pieces))
            if (m.Pieces() == pieces && !tables_.count(m.Key())) all = false;
        if (!all) break;
        pieces_ = pieces;
    }
    const std::size_t perTable = cacheBytes / std::max<std::size_t>(1, tables_.size());
    blocksPerTable_ = std::max<std::size_t>(4, perTable / BlockEntries);
}

TableSet::~TableSet() = default;

std::optional<Outcome> TableSet::Probe(const Absolute& position, std::string* problem) const {
    return Probe(ToRelative(position), problem);
}

std::optional<Outcome> TableSet::Probe(const Relative& position, std::string* problem) const {
    const Material m = MaterialOf(position);
    if (m.ownMen + m.ownKings == 0) return Outcome{Verdict::Loss, 0};
    if (m.oppMen + m.oppKings == 0) {
        TableMoves moves;
        GenerateMoves(position, moves);
        return moves.count > 0 ? Outcome{Verdict::Win, 1} : Outcome{Verdict::Loss, 0};
    }
    const auto found = tables_.find(m.Key());
    if (found == tables_.end()) return std::nullopt;
    const Table& table = *found->second;
    if (table.damaged.load(std::memory_order_acquire)) {
        if (problem) *problem = table.damage;
        return std::nullopt;
    }
    const std::uint64_t index = IndexOf(m, position);
    const std::uint32_t block = static_cast<std::uint32_t>(index / BlockEntries);
    std::shared_ptr<const std::vector<std::uint8_t>> values;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        if (const auto cached = table.blocks.find(block); cached != table.blocks.end()) values = cached->second;
    }
    if (!values) {
        try {
            values = std::make_shared<const std::vector<std::uint8_t>>(table.file.ReadBlock(block));
        } catch (const TableFileError& fault) {
            if (problem) *problem = fault.what();
            LeaveOut(table, fault.what());
            return std::nullopt;
        }
        std::lock_guard<std::mutex> guard(table.lock);
        // Over budget: forget some block; a reader still holding it keeps it
        // alive until done.
        if (table.blocks.size() >= blocksPerTable_) table.blocks.erase(table.blocks.begin());
        table.blocks.emplace(block, values);
    }
    const int bytes = table.file.entryBytes();
    return OutcomeOf(TableFile::Decode(values->data() + (index % BlockEntries) * bytes, bytes));
}

void TableSet::LeaveOut(const Table& table, const std::string& report) const {
    {
        std::lock_guard<std::mutex> guard(table.lock);
        // Threads that met the damage together report it once.
        if (table.damaged.load(std::memory_order_relaxed)) return;
        table.damage = report;
        table.blocks.clear();
        table.damaged.store(true, std::memory_order_release);
    }
    if (damage_->listener) {
        damage_->listener(report);
        return;
    }
    std::lock_guard<std::mutex> guard(damage_->lock);
    damage_->untaken.push_back(report);
}

void TableSet::SetDamageListener(DamageListener listener) { damage_->listener = std::move(listener); }

std::vector<std::string> TableSet::TakeDamageReports() const {
    std::lock_guard<std::mutex> guard(damage_->lock);
    return std::exchange(damage_->untaken, {});
}

}  // namespace korvel::tables
