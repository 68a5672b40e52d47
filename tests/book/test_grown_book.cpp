#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "files/book_growth.h"
#include "files/grown_book.h"
#include "notation/io.h"
#include "position_after.h"

using namespace korvel;

namespace {

Position Start() {
    Position position;
    SetStartPosition(position);
    return position;
}

Position After(const Position& position, const char* move) { return PositionAfter(position, move); }

// The initial position expanded, its seven answers scored for Black to move:
// the value of White's move is the score negated.
GrownBook FirstMovesBook() {
    GrownBook book;
    book.NodesPerSearch = 1000;
    book.PlyCost = 10;
    book.MarkExpanded(book.Add(BookKey(Start()), 0));
    const std::pair<const char*, std::int16_t> scores[] = {{"a3b4", 30}, {"c3b4", -12}, {"c3d4", -8}, {"e3d4", 5},
                                                           {"e3f4", 0},  {"g3f4", -2},  {"g3h4", 40}};
    for (const auto& [move, score] : scores) book.Add(BookKey(After(Start(), move)), score);
    return book;
}

std::vector<std::string> Texts(const std::vector<BookMove>& moves) {
    std::vector<std::string> texts;
    for (const BookMove& m : moves) texts.push_back(MoveToLongText(m.Played) + "=" + std::to_string(m.Value));
    return texts;
}

TEST(GrownBook, MovesAreValuedByTheBooksMinimaxAndTheSoundOnesKeptWithinTheMargin) {
    GrownBook book = FirstMovesBook();
    EXPECT_EQ(Texts(book.Moves(Start())),
              (std::vector<std::string>{"c3b4=12", "c3d4=8", "g3f4=2", "e3f4=0", "e3d4=-5", "a3b4=-30", "g3h4=-40"}));
    EXPECT_EQ(Texts(book.SoundMoves(Start(), 10)), (std::vector<std::string>{"c3b4=12", "c3d4=8", "g3f4=2"}));
    EXPECT_EQ(Texts(book.SoundMoves(Start(), 0)), (std::vector<std::string>{"c3b4=12"}));

    // Beneath c3b4 Black has a good answer after all: its value falls with it.
    const Position afterC3b4 = After(Start(), "c3b4");
    book.MarkExpanded(book.Find(BookKey(afterC3b4)));
    const auto stack = std::make_unique<MoveStack>();
    Position scratch = afterC3b4;
    GenerateLegal(scratch, *stack, 0);
    for (int i = 1; i <= stack->MoveListEnd[0]; ++i) {
        Position next = afterC3b4;
        MakeMove(next, stack->MoveList[i]);
        book.Add(BookKey(next), static_cast<std::int16_t>(i == 1 ? -20 : 50));
    }
    EXPECT_EQ(Texts(book.SoundMoves(Start(), 10)), (std::vector<std::string>{"c3d4=8", "g3f4=2", "e3f4=0"}));

    // Out of the book, or in it but not expanded: no book moves.
    EXPECT_TRUE(book.Moves(After(Start(), "c3d4")).empty());
    EXPECT_TRUE(book.Moves(After(After(Start(), "c3d4"), "b6a5")).empty());

    RandomSource random(7);
    for (int draw = 0; draw < 20; ++draw) {
        const std::string chosen = MoveToLongText(*ChooseBookMove(book, Start(), random));
        EXPECT_TRUE(chosen == "c3d4" || chosen == "g3f4" || chosen == "e3f4") << chosen;
    }
    // The book ends after White's move: the opening is one ply long.
    EXPECT_EQ(RandomBookOpening(book, random, 8).size(), 1u);
}

TEST(GrownBook, WrittenAndReadBackItIsTheSameBook) {
    const GrownBook book = FirstMovesBook();
    GrownBook read;
    ASSERT_EQ(read.ReadBytes(book.Bytes(), "book"), "");
    EXPECT_EQ(read.Bytes(), book.Bytes());
    EXPECT_EQ(read.Size(), 8u);
    EXPECT_EQ(read.NodesPerSearch, 1000u);
    EXPECT_EQ(Texts(read.Moves(Start())), Texts(book.Moves(Start())));
}

// FNV-1a, as the file's checksum is: a damaged file made to pass it.
void FixChecksum(std::string& bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::size_t i = 40; i < bytes.size(); ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 0x100000001B3ull;
    }
    for (int i = 0; i < 8; ++i) bytes[32 + i] = static_cast<char>(hash >> (8 * i));
}

TEST(GrownBook, ADamagedFileIsRefusedWholeWithWhatIsWrong) {
    const std::string good = FirstMovesBook().Bytes();
    struct Case {
        const char* what;
        std::string bytes;
        const char* fault;
    };
    std::vector<Case> cases = {
        {"empty", "", "no Korvel book"},
        {"fly.dat's lines", "cd4 dc5 bc3 fg5\n", "no Korvel book"},
        {"cut short", good.substr(0, good.size() - 5), "cut short"},
        {"a byte too many", good + "x", "and more"},
        {"a flipped bit", good, "checksum"},
        {"another version", good, "format 2"},
        {"out of order", good, "position 2 is out of order"},
        {"an unknown flag", good, "position 1 has unknown flags"},
    };
    cases[4].bytes[50] ^= 4;
    cases[5].bytes[8] = 2;
    // The first two entries swapped, the checksum made to fit.
    cases[6].bytes = good.substr(0, 40) + good.substr(52, 12) + good.substr(40, 12) + good.substr(64);
    FixChecksum(cases[6].bytes);
    cases[7].bytes[40 + 11] = 1;
    FixChecksum(cases[7].bytes);
    for (const Case& c : cases) {
        GrownBook book = FirstMovesBook();
        const std::string problem = book.ReadBytes(c.bytes, "data/korvel-book.bin");
        EXPECT_NE(problem.find("Cannot read the book \"data/korvel-book.bin\""), std::string::npos) << c.what;
        EXPECT_NE(problem.find(c.fault), std::string::npos) << c.what << ": " << problem;
        EXPECT_NE(problem.find("plays without it"), std::string::npos) << c.what;
        EXPECT_TRUE(book.Empty()) << c.what;
        EXPECT_TRUE(book.Moves(Start()).empty()) << c.what;
    }
    GrownBook book;
    EXPECT_NE(book.Read(std::filesystem::temp_directory_path().string()).find("folder"), std::string::npos);
    EXPECT_NE(book.Read("/nonexistent/korvel-book.bin").find("Cannot read the book"), std::string::npos);
}

TEST(GrownBook, GrowthGoneOnWithFromItsFileIsTheGrowthOfOneRun) {
    DrawPieceKeys(GrowthKeySeed);
    GrowthSettings settings;
    settings.NodesPerSearch = 300;
    settings.Threads = 2;
    settings.TargetPositions = 60;
    const auto always = [](const GrowthProgress&) { return true; };

    GrownBook whole;
    EXPECT_EQ(GrowBook(whole, settings, always), GrowthEnd::Target);
    EXPECT_GE(whole.Size(), 60u);
    // Every position the book expanded holds all its moves.
    const Position start = Start();
    EXPECT_EQ(whole.Moves(start).size(), 7u);

    // Stopped early, saved, read back and grown on with one thread.
    GrownBook part;
    std::size_t expansions = 0;
    EXPECT_EQ(GrowBook(part, settings,
                       [&](const GrowthProgress& progress) {
                           expansions = progress.Expansions;
                           return progress.Positions < 25;
                       }),
              GrowthEnd::Stopped);
    GrownBook resumed;
    ASSERT_EQ(resumed.ReadBytes(part.Bytes(), "part"), "");
    settings.Threads = 1;
    std::size_t firstAfterResume = 0;
    EXPECT_EQ(GrowBook(resumed, settings,
                       [&](const GrowthProgress& progress) {
                           if (firstAfterResume == 0) firstAfterResume = progress.Expansions;
                           return true;
                       }),
              GrowthEnd::Target);
    EXPECT_EQ(firstAfterResume, expansions + 1);
    EXPECT_EQ(resumed.Bytes(), whole.Bytes());
}

}  // namespace
