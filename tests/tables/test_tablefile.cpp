// Table files: what is written is read back, and a damaged file is refused
// with a message saying how, never misread.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>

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
}

}  // namespace
