// Table files: what is written is read back, and a damaged file is refused
// with a message saying how, never misread.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <thread>

#include "tables/material.h"
#include "tables/probe.h"
#include "tables/tablefile.h"

using namespace korvel::tables;
namespace fs = std::filesystem;

namespace {

// Values for a table file: the format does not care what they mean, so a
// pattern of draws, wins and losses of every distance serves, holes kept.
const std::vector<Value>& PatternValues(const Material& m) {
    static const std::vector<Value> values = [m] {
        std::vector<Value> out(TableSize(m));
        for (std::uint64_t i = 0; i < out.size(); ++i)
            out[i] = !PositionAt(m, i) ? Hole : i % 5 == 0 ? DrawValue : static_cast<Value>(i * 7 % 61);
        return out;
    }();
    return values;
}

std::uint64_t Fnv(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}
void Put64(std::uint8_t* at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

class TableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) / ("korvel_tables_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        WriteTable(folder_, material_, PatternValues(material_));
        path_ = folder_ / TableFileName(material_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void FlipByte(std::uint64_t at) {
        std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(static_cast<std::streamoff>(at));
        char byte = 0;
        file.get(byte);
        file.seekp(static_cast<std::streamoff>(at));
        file.put(static_cast<char>(byte ^ 0x10));
    }

    // Edits the file's bytes, then seals the header (and, when asked, the
    // block index) with checksums that match again, as anyone can.
    void Forge(const std::function<void(std::vector<std::uint8_t>&)>& edit, bool sealIndex) {
        std::vector<std::uint8_t> bytes;
        {
            std::ifstream in(path_, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        edit(bytes);
        std::uint8_t* header = bytes.data();
        if (sealIndex) {
            const std::uint64_t blocks =
                header[32] | header[33] << 8 | header[34] << 16 | std::uint64_t(header[35]) << 24;
            Put64(header + 40, Fnv(header + 64, (2 * blocks + 1) * 8));
        }
        Put64(header + 48, Fnv(header, 48));
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string OpenError() {
        try {
            TableFile file(path_);
            file.ReadAll();
        } catch (const TableFileError& error) {
            return error.what();
        }
        return "";
    }

    // Two kings against a king and a man: a table of several blocks.
    const Material material_{0, 2, 1, 1};
    fs::path folder_, path_;
};

TEST_F(TableFileTest, ReadsBackEveryValueWritten) {
    const TableFile file(path_);
    EXPECT_EQ(file.material(), material_);
    EXPECT_GT(file.blockCount(), 1u);
    const std::vector<Value> read = file.ReadAll();
    const std::vector<Value>& written = PatternValues(material_);
    ASSERT_EQ(read.size(), written.size());
    std::uint64_t positions = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (written[i] == Hole) continue;
        ++positions;
        ASSERT_EQ(read[i], written[i]) << i;
    }
    EXPECT_GT(positions, 0u);
    EXPECT_FALSE(fs::exists(folder_ / (TableFileName(material_) + ".part")));
}

TEST_F(TableFileTest, DamagedOrCutFilesAreRefusedWithTheReason) {
    const std::uintmax_t size = fs::file_size(path_);
    struct Damage {
        const char* what;
        std::function<void()> apply;
        const char* message;
    };
    const Damage damages[] = {
        {"magic", [this] { FlipByte(0); }, "not a Korvel endgame table"},
        {"version", [this] { FlipByte(8); }, "format version"},
        {"header field", [this] { FlipByte(20); }, "header is damaged"},
        {"block index", [this] { FlipByte(64 + 8); }, "block index is damaged"},
        {"block data", [this, size] { FlipByte(size - 5); }, "is damaged (checksum mismatch)"},
        {"cut end", [this, size] { fs::resize_file(path_, size - 1); }, "truncated"},
        {"cut header", [this] { fs::resize_file(path_, 10); }, "too short"},
        {"stray end", [this, size] { fs::resize_file(path_, size + 3); }, "stray bytes"},
    };
    for (const Damage& damage : damages) {
        SetUp();
        damage.apply();
        const std::string error = OpenError();
        EXPECT_NE(error.find(damage.message), std::string::npos) << damage.what << ": " << error;
        EXPECT_NE(error.find(path_.string()), std::string::npos) << damage.what << ": " << error;
    }
}

// The header's checksum tells damage, not a made-up header: a material of
// 200 men read the index's tables past their end, and a forged index asked
// for more memory than there is, before anything was refused.
TEST_F(TableFileTest, ForgedHeadersAreRefusedBeforeTheyAreUsed) {
    struct Forgery {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> edit;
        bool sealIndex;
        const char* message;
    };
    const Material kings{0, 12, 0, 12};
    const Forgery forgeries[] = {
        {"200 men", [](auto& b) { b[12] = 200; }, false, "impossible material (200m+2k v 1m+1k)"},
        {"thirteen kings", [](auto& b) { b[13] = 13; }, false, "impossible material"},
        {"nothing to move", [](auto& b) { b[13] = 0; }, false, "impossible material"},
        {"blocks out of order", [](auto& b) { Put64(&b[64 + 8], std::uint64_t{1} << 62); }, true,
         "block index does not describe"},
        {"an index larger than memory in a short file",
         [kings](auto& b) {
             b.resize(64);
             b[12] = kings.ownMen, b[13] = kings.ownKings, b[14] = kings.oppMen, b[15] = kings.oppKings;
             const std::uint64_t entries = TableSize(kings);
             Put64(&b[16], entries);
             Put32(&b[32], static_cast<std::uint32_t>((entries + BlockEntries - 1) / BlockEntries));
         },
         false, "the block index is cut off"},
    };
    for (const Forgery& forgery : forgeries) {
        SetUp();
        Forge(forgery.edit, forgery.sealIndex);
        const std::string error = OpenError();
        EXPECT_NE(error.find(forgery.message), std::string::npos) << forgery.what << ": " << error;
        EXPECT_NE(error.find(path_.string()), std::string::npos) << forgery.what << ": " << error;
    }
}

// A named pipe under a table's name blocked every tool for ever on its open;
// a folder or a device was misread as a short file.
TEST_F(TableFileTest, NamesThatAreNotFilesAreRefusedAtOnce) {
    struct NotAFile {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* message;
    };
    const NotAFile cases[] = {
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "named pipe"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "folder"},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "device"},
    };
    for (const NotAFile& c : cases) {
        fs::remove(path_);
        c.make(path_);
        auto opening =
            std::async(std::launch::async, [this] { return std::make_unique<TableSet>(std::vector{folder_}); });
        if (opening.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // A writer lets the stuck open return, so that the test ends.
            const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
            ADD_FAILURE() << c.what << ": opening the tables blocked";
        }
        const std::unique_ptr<TableSet> set = opening.get();
        EXPECT_EQ(set->Files(), 0u) << c.what;
        ASSERT_EQ(set->Problems().size(), 1u) << c.what;
        const std::string& problem = set->Problems()[0];
        EXPECT_NE(problem.find(path_.string()), std::string::npos) << c.what << ": " << problem;
        EXPECT_NE(problem.find(c.message), std::string::npos) << c.what << ": " << problem;
        fs::remove_all(path_);
        SetUp();
    }
}

TEST_F(TableFileTest, ProbeLeavesOutADamagedTableAndNamesIt) {
    FlipByte(20);
    const TableSet set({folder_});
    EXPECT_EQ(set.Files(), 0u);
    ASSERT_EQ(set.Problems().size(), 1u);
    EXPECT_NE(set.Problems()[0].find("header is damaged"), std::string::npos);

    // A damaged block is found when first read: the probe says not available.
    SetUp();
    FlipByte(fs::file_size(path_) - 5);
    const TableSet blocks({folder_});
    ASSERT_EQ(blocks.Files(), 1u);
    const std::vector<Value>& values = PatternValues(material_);
    std::string problem;
    bool refused = false;
    for (std::uint64_t index = values.size(); index-- > 0 && !refused;)
        if (const auto p = PositionAt(material_, index)) refused = !blocks.Probe(*p, &problem).has_value();
    EXPECT_TRUE(refused);
    EXPECT_NE(problem.find("damaged"), std::string::npos) << problem;

    // Once damaged, the table is not probed again, sound blocks included,
    // and the damage is reported once, naming the file.
    std::uint64_t first = 0;
    while (!PositionAt(material_, first)) ++first;
    EXPECT_FALSE(blocks.Probe(*PositionAt(material_, first)).has_value());
    const std::vector<std::string> reports = blocks.TakeDamageReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(path_.string()), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("damaged"), std::string::npos) << reports[0];
    EXPECT_TRUE(blocks.TakeDamageReports().empty());
}

// Search threads meet a damaged block together: the listener hears of it
// once, and nothing is left over to take.
TEST_F(TableFileTest, DamageMetByManyThreadsIsReportedOnce) {
    FlipByte(fs::file_size(path_) - 5);
    TableSet set({folder_});
    std::atomic<int> heard{0};
    std::string report;
    set.SetDamageListener([&](const std::string& text) {
        if (heard.fetch_add(1) == 0) report = text;
    });
    const std::vector<Value>& values = PatternValues(material_);
    std::uint64_t last = values.size() - 1;
    while (!PositionAt(material_, last)) --last;
    const Relative damaged = *PositionAt(material_, last);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) EXPECT_FALSE(set.Probe(damaged).has_value());
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(heard.load(), 1);
    EXPECT_NE(report.find(path_.string()), std::string::npos) << report;
    EXPECT_TRUE(set.TakeDamageReports().empty());
}

}  // namespace
