// Looking positions up in the endgame tables, for the search and the player.
//
// Every position of the tables' materials can be looked up, whether or not
// its side to move has a capture pending: the tables hold those too, solved
// through their captures. Blocks are read and decompressed on first use and
// kept (up to a memory budget), so a probe into a block read before costs a
// lookup under the table's lock. Probes may run on any number of threads.
// A table found damaged while probing is left out from then on, and its
// report kept for the program to show: the tables never print.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/squares.h"
#include "tables/values.h"

namespace korvel {
struct Position;
}

namespace korvel::tables {

class TableFile;

// The position of a 33-character position string, or nothing with the
// reason in problem.
std::optional<Absolute> AbsoluteFromText(std::string_view text, std::string* problem = nullptr);
// The engine's position as the tables see the board.
Absolute AbsoluteOf(const Position& position);

class TableSet {
public:
    // Opens the tables of every folder; a material found in several is taken
    // from the first. Damaged files are left out and named in Problems().
    explicit TableSet(const std::vector<std::filesystem::path>& folders,
                      std::size_t cacheBytes = std::size_t{256} << 20);
    ~TableSet();

    // The largest piece count for which every material is present; 0 when
    // there are no tables.
    int Pieces() const { return pieces_; }
    std::size_t Files() const { return tables_.size(); }
    const std::vector<std::string>& Problems() const { return problems_; }

    // The value of the position, or nothing when its material has no table or
    // its table turned out damaged, by this probe or an earlier one (then
    // problem says how).
    std::optional<Outcome> Probe(const Absolute& position, std::string* problem = nullptr) const;
    std::optional<Outcome> Probe(const Relative& position, std::string* problem = nullptr) const;

    // Damage met by the probes, one report a table (a block that fails its
    // checksum or cannot be read, naming the file): handed to the listener
    // when there is one, on the probing thread; else kept until taken, from
    // any thread. Set the listener before the first probe.
    using DamageListener = std::function<void(const std::string& report)>;
    void SetDamageListener(DamageListener listener);
    // The reports not taken yet, oldest first.
    std::vector<std::string> TakeDamageReports() const;

private:
    struct Table;
    struct DamageLog;
    void LeaveOut(const Table& table, const std::string& report) const;

    std::map<std::uint32_t, std::unique_ptr<Table>> tables_;
    std::unique_ptr<DamageLog> damage_;
    std::vector<std::string> problems_;
    int pieces_ = 0;
    std::size_t blocksPerTable_;
};

}  // namespace korvel::tables
