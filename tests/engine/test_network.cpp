// The network evaluation: the sums kept move by move are the sums made
// afresh, both implementations of the update and of the layers give the same
// integers, Black is White turned half round, and only a well-formed file is
// read.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board_helpers.h"
#include "engine/generator.h"
#include "engine/move.h"
#include "engine/network.h"
#include "engine/position.h"

using namespace korvel;
using namespace korvel::test;

namespace {

bool SameSums(const NetworkAccumulator& a, const NetworkAccumulator& b) {
    return std::memcmp(a.Sums, b.Sums, sizeof a.Sums) == 0;
}

// The board turned half round, the colours swapped and the other side to
// move: the same position for the other side.
std::string Mirrored(const std::string& text) {
    std::string mirrored(33, '.');
    for (int i = 0; i < 32; ++i) {
        const char c = text[31 - i];
        mirrored[i] = c == 'w' ? 'b' : c == 'b' ? 'w' : c == 'W' ? 'B' : c == 'B' ? 'W' : '.';
    }
    mirrored[32] = text[32] == 'w' ? 'b' : 'w';
    return mirrored;
}

TEST(Network, SumsKeptMoveByMoveAreTheFreshSumsAndLayersAgree) {
    const NetworkWeights& net = BuiltInNetwork();
    const NetworkLayers avx2 = NetworkLayersAvx2();
    const auto stack = std::make_unique<MoveStack>();
    MoveStack& moves = *stack;
    std::mt19937 random(7);
    int checked = 0, captures = 0, crownings = 0;
    for (int game = 0; game < 200; ++game) {
        Position position;
        if (game % 2)
            SetStartPosition(position);
        else
            SetPosition(position, RandomPosition(random));
        NetworkAccumulator kept, fresh;
        RefreshAccumulator(net, position, kept);
        for (int ply = 0; ply < 150; ++ply) {
            GenerateLegal(position, moves, 0);
            if (moves.MoveListEnd[0] == 0) break;
            const Move& m = moves.MoveList[1 + random() % moves.MoveListEnd[0]];
            captures += m.CaptureCount != 0;
            crownings += m.Promotes != 0;
            NetworkAccumulator next, plainNext;
            UpdateAccumulator(net, kept, next, position.Board[m.From], m);
            ApplyChangePlain(net, kept, plainNext, ChangeOfMove(position.Board[m.From], m));
            MakeMove(position, m);
            kept = next;
            RefreshAccumulator(net, position, fresh);
            ASSERT_TRUE(SameSums(kept, fresh)) << PositionToString(position);
            ASSERT_TRUE(SameSums(plainNext, fresh)) << PositionToString(position);
            const std::int32_t plain = NetworkLayersPlain(net, kept, position.SideToMove);
            if (avx2) {
                ASSERT_EQ(avx2(net, kept, position.SideToMove), plain) << PositionToString(position);
            }
            EXPECT_LE(std::abs(plain), NetworkScoreLimit);
            ++checked;
        }
    }
    // The games reached what the update must get right.
    EXPECT_GT(checked, 5000);
    EXPECT_GT(captures, 1000);
    EXPECT_GT(crownings, 100);
}

TEST(Network, BlackIsWhiteTurnedHalfRound) {
    std::mt19937 random(3);
    for (int i = 0; i < 500; ++i) {
        const std::string text = RandomPosition(random);
        Position position, mirrored;
        SetPosition(position, text);
        SetPosition(mirrored, Mirrored(text));
        EXPECT_EQ(EvaluateNetwork(position), EvaluateNetwork(mirrored)) << text;
    }
}

TEST(Network, ScoresByRuleWhereTheNetworkHasNoSay) {
    // White has no pieces; kings alone, one apart.
    EXPECT_EQ(EvaluateNetwork(Position{[] {
                  Position p;
                  SetPosition(p, "...........b....................w");
                  return p;
              }()}),
              -10000);
    Position kings;
    SetPosition(kings, "W..........B...................Bw");
    EXPECT_EQ(EvaluateNetwork(kings), 0);
}

// A network file of the built-in network's shape, weights all zero.
std::vector<unsigned char> ZeroNetworkFile(const std::string& source) {
    std::vector<unsigned char> file;
    const auto put = [&](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        file.insert(file.end(), bytes, bytes + size);
    };
    put("KORVNET1", 8);
    const std::uint32_t shape[4] = {NetworkInputs, NetworkHidden, NetworkLayer2, NetworkLayer3};
    put(shape, sizeof shape);
    const std::int32_t scale = 100;
    put(&scale, 4);
    const std::uint32_t length = static_cast<std::uint32_t>(source.size());
    put(&length, 4);
    put(source.data(), source.size());
    const std::size_t weights = 2 * NetworkInputs * NetworkHidden + 2 * NetworkHidden +
                                2 * NetworkHidden * NetworkLayer2 + 4 * NetworkLayer2 + NetworkLayer2 * NetworkLayer3 +
                                4 * NetworkLayer3 + 2 * NetworkLayer3 + 4;
    file.resize(file.size() + weights, 0);
    return file;
}

TEST(Network, ReadsOnlyAWellFormedFile) {
    const auto read = [](const std::vector<unsigned char>& file, std::string& problem) {
        auto weights = std::make_unique<NetworkWeights>();
        std::string source;
        return ReadNetwork(file.data(), file.size(), *weights, source, problem);
    };
    std::string problem;
    const std::vector<unsigned char> good = ZeroNetworkFile("zeros");
    EXPECT_TRUE(read(good, problem)) << problem;

    std::vector<unsigned char> file = good;
    file[0] = 'X';
    EXPECT_FALSE(read(file, problem));
    EXPECT_NE(problem.find("KORVNET1"), std::string::npos);

    file = good;
    file[12] = 64;  // another first layer
    EXPECT_FALSE(read(file, problem));
    EXPECT_NE(problem.find("shape"), std::string::npos);

    file = good;
    file.pop_back();
    EXPECT_FALSE(read(file, problem));
    EXPECT_NE(problem.find("ends"), std::string::npos);

    file = good;
    file.push_back(0);
    EXPECT_FALSE(read(file, problem));
    EXPECT_NE(problem.find("after"), std::string::npos);

    file = good;
    // The first int8 weight of the second layer: after the header, the
    // description and the first layer with its biases.
    file[32 + 5 + 2 * NetworkInputs * NetworkHidden + 2 * NetworkHidden] = 0x80;
    EXPECT_FALSE(read(file, problem));
    EXPECT_NE(problem.find("-128"), std::string::npos);
}

TEST(Network, BuiltInFileIsReadWithItsDescription) {
    EXPECT_FALSE(BuiltInNetworkSource().empty());
    EXPECT_NE(BuiltInNetworkHash(), 0u);
}

}  // namespace
