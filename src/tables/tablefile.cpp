#include "tables/tablefile.h"

#include <fcntl.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace korvel::tables {

namespace {

constexpr char Magic[8] = {'K', 'O', 'R', 'V', 'E', 'L', 'T', 'B'};
constexpr std::size_t HeaderSize = 64;
constexpr int CompressionLevel = 12;

// FNV-1a, 64 bits: enough to tell a damaged file from a sound one.
std::uint64_t Checksum(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

void Put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put64(std::uint8_t* at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Get32(const std::uint8_t* at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | at[i];
    return v;
}
std::uint64_t Get64(const std::uint8_t* at) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | at[i];
    return v;
}

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// After RegularFile::ReadAt failed: errno, or nothing read at all.
std::string ReadFailure(const std::string& what) {
    return errno != 0 ? SystemError(what) : what + ": cannot be read, the file has shrunk since it was opened";
}

void WriteAll(int fd, const void* data, std::size_t size, const std::string& name) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw TableFileError(SystemError(name));
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

}  // namespace

std::string TableFileName(const Material& m) {
    std::string digits = std::to_string(m.Key());
    digits.insert(0, 4 - digits.size(), '0');
    return "tb_" + digits + ".ktb";
}

void WriteTable(const std::filesystem::path& folder, const Material& material, const std::vector<Value>& values) {
    Value largest = 0;
    for (Value v : values)
        if (IsDistance(v)) largest = std::max(largest, v);
    const int entryBytes = largest + 1 <= 255 ? 1 : 2;

    const std::uint64_t entries = values.size();
    const std::uint32_t blocks = static_cast<std::uint32_t>((entries + BlockEntries - 1) / BlockEntries);
    std::vector<std::uint64_t> offsets{0};
    std::vector<std::uint64_t> checksums;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> raw;
    Value previous = DrawValue;
    for (std::uint32_t block = 0; block < blocks; ++block) {
        raw.clear();
        const std::uint64_t end = std::min<std::uint64_t>(entries, std::uint64_t(block + 1) * BlockEntries);
        for (std::uint64_t i = std::uint64_t(block) * BlockEntries; i < end; ++i) {
            const Value v = values[i] == Hole ? previous : values[i];
            previous = v;
            const unsigned stored = IsDistance(v) ? v + 1u : 0u;
            raw.push_back(static_cast<std::uint8_t>(stored));
            if (entryBytes == 2) raw.push_back(static_cast<std::uint8_t>(stored >> 8));
        }
        const std::size_t bound = ZSTD_compressBound(raw.size());
        const std::size_t at = data.size();
        data.resize(at + bound);
        const std::size_t size = ZSTD_compress(data.data() + at, bound, raw.data(), raw.size(), CompressionLevel);
        if (ZSTD_isError(size)) throw TableFileError(std::string("compression failed: ") + ZSTD_getErrorName(size));
        data.resize(at + size);
        offsets.push_back(data.size());
        checksums.push_back(Checksum(data.data() + at, size));
    }

    std::vector<std::uint8_t> index((offsets.size() + checksums.size()) * 8);
    for (std::size_t i = 0; i < offsets.size(); ++i) Put64(&index[i * 8], offsets[i]);
    for (std::size_t i = 0; i < checksums.size(); ++i) Put64(&index[(offsets.size() + i) * 8], checksums[i]);

    std::uint8_t header[HeaderSize] = {};
    std::memcpy(header, Magic, 8);
    Put32(header + 8, FormatVersion);
    header[12] = material.ownMen;
    header[13] = material.ownKings;
    header[14] = material.oppMen;
    header[15] = material.oppKings;
    Put64(header + 16, entries);
    Put32(header + 24, static_cast<std::uint32_t>(entryBytes));
    Put32(header + 28, BlockEntries);
    Put32(header + 32, blocks);
    Put32(header + 36, largest);
    Put64(header + 40, Checksum(index.data(), index.size()));
    Put64(header + 48, Checksum(header, 48));

    std::filesystem::create_directories(folder);
    const std::filesystem::path final = folder / TableFileName(material);
    const std::filesystem::path temporary = folder / (TableFileName(material) + ".part");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw TableFileError(SystemError(temporary.string()));
    try {
        WriteAll(fd, header, HeaderSize, temporary.string());
        WriteAll(fd, index.data(), index.size(), temporary.string());
        WriteAll(fd, data.data(), data.size(), temporary.string());
        if (::fsync(fd) != 0) throw TableFileError(SystemError(temporary.string()));
    } catch (...) {
        ::close(fd);
        std::filesystem::remove(temporary);
        throw;
    }
    ::close(fd);
    std::filesystem::rename(temporary, final);
}

TableFile::TableFile(const std::filesystem::path& path) : path_(path), file_(path.string()) {
    const std::string name = path.string();
    if (!file_.IsOpen())
        throw TableFileError(name + ": " +
                             (file_.Refusal().empty() ? std::strerror(file_.SystemError()) : file_.Refusal()));
    const std::uint64_t fileSize = file_.Size();
    std::uint8_t header[HeaderSize];
    if (fileSize < HeaderSize || !file_.ReadAt(0, header, HeaderSize))
        throw TableFileError(name + ": too short for an endgame table (" + std::to_string(fileSize) + " bytes)");
    if (std::memcmp(header, Magic, 8) != 0) throw TableFileError(name + ": not a Korvel endgame table");
    if (Get32(header + 8) != FormatVersion)
        throw TableFileError(name + ": table format version " + std::to_string(Get32(header + 8)) +
                             ", this program reads version " + std::to_string(FormatVersion));
    if (Get64(header + 48) != Checksum(header, 48))
        throw TableFileError(name + ": the header is damaged (checksum mismatch)");
    // The checksum tells damage from a sound file, not a made-up header from
    // a real one: every field is checked before it sizes or indexes anything.
    material_ = {header[12], header[13], header[14], header[15]};
    if (!IsTableMaterial(material_))
        throw TableFileError(name + ": the header names an impossible material (" + material_.Name() + ")");
    entries_ = Get64(header + 16);
    entryBytes_ = static_cast<int>(Get32(header + 24));
    const std::uint32_t blocks = Get32(header + 32);
    if (entries_ != TableSize(material_) || (entryBytes_ != 1 && entryBytes_ != 2) ||
        Get32(header + 28) != BlockEntries || blocks != (entries_ + BlockEntries - 1) / BlockEntries)
        throw TableFileError(name + ": the header does not describe a table of this program");
    const std::uint64_t indexBytes = (2 * std::uint64_t(blocks) + 1) * 8;
    dataStart_ = HeaderSize + indexBytes;
    // The size first: a header may promise an index far larger than memory.
    if (fileSize < dataStart_) throw TableFileError(name + ": truncated (the block index is cut off)");
    std::vector<std::uint8_t> index(indexBytes);
    if (!file_.ReadAt(HeaderSize, index.data(), index.size())) throw TableFileError(ReadFailure(name));
    if (Get64(header + 40) != Checksum(index.data(), index.size()))
        throw TableFileError(name + ": the block index is damaged (checksum mismatch)");
    offsets_.resize(blocks + 1);
    checksums_.resize(blocks);
    for (std::uint32_t i = 0; i <= blocks; ++i) offsets_[i] = Get64(&index[i * 8]);
    for (std::uint32_t i = 0; i < blocks; ++i) checksums_[i] = Get64(&index[(blocks + 1 + i) * 8]);
    // Blocks in order and within the file, so that no block read asks for
    // more than the file holds.
    if (offsets_[0] != 0 || !std::is_sorted(offsets_.begin(), offsets_.end()))
        throw TableFileError(name + ": the block index does not describe a table of this program");
    const std::uint64_t blockBytes = fileSize - dataStart_;
    if (offsets_.back() > blockBytes)
        throw TableFileError(name + ": truncated: " + std::to_string(blockBytes) + " bytes of blocks of " +
                             std::to_string(offsets_.back()));
    if (offsets_.back() < blockBytes)
        throw TableFileError(name + ": " + std::to_string(blockBytes - offsets_.back()) +
                             " stray bytes after the table");
}

TableFile::~TableFile() = default;

std::vector<std::uint8_t> TableFile::ReadBlock(std::uint32_t block) const {
    const std::uint64_t begin = offsets_.at(block), end = offsets_.at(block + 1);
    const std::string where = path_.string() + ": block " + std::to_string(block);
    std::vector<std::uint8_t> compressed(end - begin);
    if (!file_.ReadAt(dataStart_ + begin, compressed.data(), compressed.size()))
        throw TableFileError(ReadFailure(where));
    if (Checksum(compressed.data(), compressed.size()) != checksums_[block])
        throw TableFileError(where + " is damaged (checksum mismatch)");
    const std::uint64_t values = std::min<std::uint64_t>(BlockEntries, entries_ - std::uint64_t(block) * BlockEntries);
    std::vector<std::uint8_t> raw(values * entryBytes_);
    const std::size_t size = ZSTD_decompress(raw.data(), raw.size(), compressed.data(), compressed.size());
    if (ZSTD_isError(size) || size != raw.size()) throw TableFileError(where + " does not decompress");
    return raw;
}

std::vector<Value> TableFile::ReadAll() const {
    std::vector<Value> values;
    values.reserve(entries_);
    for (std::uint32_t block = 0; block < blockCount(); ++block) {
        const std::vector<std::uint8_t> raw = ReadBlock(block);
        for (std::size_t i = 0; i < raw.size(); i += entryBytes_) values.push_back(Decode(&raw[i], entryBytes_));
    }
    return values;
}

Value TableFile::Decode(const std::uint8_t* entry, int entryBytes) {
    const unsigned stored = entryBytes == 1 ? entry[0] : entry[0] | (unsigned(entry[1]) << 8);
    return stored == 0 ? DrawValue : static_cast<Value>(stored - 1);
}

}  // namespace korvel::tables
