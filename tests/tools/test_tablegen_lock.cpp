// Two korvel-tablegen runs on one folder would write the same tables at
// once: the second is refused in a line of its own while the first holds
// the folder, and makes nothing there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "output/filelock.h"

#ifndef KORVEL_TABLEGEN_BINARY
#error "KORVEL_TABLEGEN_BINARY must name the korvel-tablegen executable"
#endif

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int status;
    std::string err;
};

ToolRun MakeTables(const fs::path& out) {
    const std::string errPath = out.string() + ".err";
    const std::string command =
        "'" KORVEL_TABLEGEN_BINARY "' --pieces 2 --threads 1 --quiet --out '" + out.string() + "' 2>'" + errPath + "'";
    const int raw = std::system(command.c_str());
    std::ostringstream err;
    err << std::ifstream(errPath).rdbuf();
    fs::remove(errPath);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err.str()};
}

int TablesIn(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".ktb") ++count;
    return count;
}

TEST(TableGenerator, ASecondRunOnOneFolderIsRefused) {
    const fs::path out = fs::path(::testing::TempDir()) / ("korvel_tablegen_lock_" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    // The first run, as the second sees it: a holder of the folder's lock.
    const int first = ::open((out / korvel::output::FolderLockName).c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(first, 0);
    ASSERT_EQ(::flock(first, LOCK_EX), 0);
    const ToolRun second = MakeTables(out);
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("another korvel-tablegen is making tables in this folder"), std::string::npos)
        << second.err;
    EXPECT_EQ(second.err.find("filesystem error"), std::string::npos) << second.err;
    EXPECT_EQ(TablesIn(out), 0);
    ::close(first);

    const ToolRun alone = MakeTables(out);
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_GT(TablesIn(out), 0);
    fs::remove_all(out);
}

}  // namespace
