// Endgame tables that a search finds damaged: the player is told in the
// window's status line, once, and the computer goes on without them.
#include <unistd.h>
#include <QStatusBar>
#include <QTableWidget>

#include <filesystem>
#include <fstream>

#include "ui_fixture.h"

namespace korvel::testing {
namespace {

class TableDamage : public ProgramTest {};

// A damaged block met by a search was skipped without a word: only the
// probe command named it, so the player never learnt that the tables
// were broken.
TEST_F(TableDamage, ADamagedTableMetByASearchIsNamedOnceInTheStatusLine) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / ("korvel_ui_damaged_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(KORVEL_TABLES_DIR, folder);
    // Black's king against two kings, Black to move: where every reply of
    // White's lands.
    const fs::path damaged = folder / "tb_0102.ktb";
    {
        std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(-5, std::ios::end);
        file.put('\x55');
    }
    StartProgram(NobodyPlays());
    ASSERT_TRUE(Window()->Flow().LoadTables({folder}));
    Actions().SetUp->trigger();
    Actions().ClearBoard->trigger();
    for (int click = 0; click < 2; ++click) {
        ClickSquare(37);  // c1: white king
        ClickSquare(38);  // e1: white king
    }
    for (int click = 0; click < 4; ++click) ClickSquare(14);  // b6: black king
    Actions().SetUp->trigger();                               // play from it, White to move
    const auto status = [] { return Window()->statusBar()->currentMessage().toStdString(); };
    const auto times = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };

    for (int search = 0; search < 2; ++search) {
        Actions().Analyse->trigger();
        ASSERT_TRUE(WaitFor([&] { return Panel()->Lines() > 1; })) << "the analysis goes on past the first iteration";
        Actions().Stop->trigger();
        ASSERT_TRUE(WaitForSearchEnd());
        EXPECT_EQ(times(status(), damaged.string()), 1u) << status();
        EXPECT_NE(status().find("Повреждены эндшпильные таблицы"), std::string::npos) << status();
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace korvel::testing
