#include "book_check.h"

#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/vars.h"
#include "search/hash.h"
#include "search/sort.h"
#include "search/think.h"

namespace korvel::bookcheck {

namespace {

// Keeps the score of the newest best line, the one of the deepest iteration.
class ScoreKeeper : public EngineHost {
public:
    void BestLineFound(const SearchReport& report) override {
        score = report.Score;
        reported = true;
    }
    std::int32_t score = 0;
    bool reported = false;
};

}  // namespace

void PrepareEngine() {
    RandSeed(20240461);
    DrawPieceKeys();
    HashSizeMB = 4;
    InitHashTable();
}

bool CaptureIsDue() {
    GenerateCaptures(0);
    return MoveListEnd[0] > 0;
}

std::int32_t ScorePosition(int depth) {
    GenerateMoves(0);
    const int moves = MoveListEnd[0];
    if (moves == 0) return -WinScore;
    if (moves == 1) {
        // Think plays a lone move without searching, so look one move on.
        const tmove only = MoveList[1];
        const std::uint64_t key = HashKey;
        MakeMove(only);
        const std::int32_t score = -ScorePosition(depth);
        UnmakeMove(only);
        HashKey = key;
        return score;
    }

    ClearHashTable();
    HashFrom = 0;
    HashTo = 0;
    ControlMode = 2;
    MaxDepth = static_cast<std::uint8_t>(depth);
    AnalysisMode = true;
    ThinkClock = 0;
    ScoreKeeper keeper;
    InstallEngineHost(&keeper);
    tmove best;
    Think(best);
    InstallEngineHost(nullptr);
    AnalysisMode = false;
    return keeper.reported ? keeper.score : 0;
}

}  // namespace korvel::bookcheck
