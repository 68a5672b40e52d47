// One material's table on disk.
//
// A 64-byte header (magic, format version, material, sizes, the checksums of
// the header and of the block index), the block index (where each compressed
// block starts, and each block's checksum), then the blocks: runs of
// BlockEntries values compressed with zstd. A value takes one byte (two when
// some distance passes 254 plies): 0 for a draw, distance + 1 otherwise;
// holes repeat the value before them, which compresses best. Every way a
// file can be damaged (another file, another version, a flipped byte, a cut
// end) is refused with a message saying which, never misread: the header and
// index when the file is opened, each block when it is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tables/material.h"
#include "tables/regularfile.h"
#include "tables/values.h"

namespace korvel::tables {

constexpr std::uint32_t FormatVersion = 1;
constexpr std::uint32_t BlockEntries = 1 << 16;

// A table file that cannot be used, and why.
class TableFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "tb_2011.ktb": the mover's men and kings, the opponent's men and kings.
std::string TableFileName(const Material& material);

// Writes values (holes included) as material's table into folder, through a
// temporary file renamed into place once complete and flushed, so that a
// stopped run never leaves a partial table under the final name.
void WriteTable(const std::filesystem::path& folder, const Material& material, const std::vector<Value>& values);

class TableFile {
public:
    // Reads and checks the header and the block index; throws TableFileError,
    // at once, for a name that is not a regular file (a pipe, a device).
    explicit TableFile(const std::filesystem::path& path);
    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    const Material& material() const { return material_; }
    std::uint64_t entries() const { return entries_; }
    std::uint32_t blockCount() const { return static_cast<std::uint32_t>(offsets_.size() - 1); }
    int entryBytes() const { return entryBytes_; }

    // The block's values, one or two bytes each, decompressed and checked;
    // throws TableFileError for a damaged block. Safe from several threads.
    std::vector<std::uint8_t> ReadBlock(std::uint32_t block) const;
    // Every value of the table (holes as draws), every block checked.
    std::vector<Value> ReadAll() const;

    static Value Decode(const std::uint8_t* entry, int entryBytes);

private:
    std::filesystem::path path_;
    RegularFile file_;
    Material material_;
    std::uint64_t entries_ = 0;
    int entryBytes_ = 1;
    std::uint64_t dataStart_ = 0;
    std::vector<std::uint64_t> offsets_;    // blockCount + 1, from dataStart_
    std::vector<std::uint64_t> checksums_;  // of each compressed block
};

}  // namespace korvel::tables
