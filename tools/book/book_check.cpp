#include "book_check.h"

#include <memory>
#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"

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

// A small table and a search of the check's own.
HashTable& CheckTable() {
    static HashTable table;
    return table;
}

MoveStack& CheckMoves() {
    static const std::unique_ptr<MoveStack> moves = std::make_unique<MoveStack>();
    return *moves;
}

Worker& CheckWorker() {
    static const std::unique_ptr<Worker> worker = std::make_unique<Worker>(CheckTable());
    return *worker;
}

}  // namespace

void PrepareEngine() {
    DrawPieceKeys(20240461);
    CheckTable().Init(4);
}

bool CaptureIsDue(Position& board) {
    GenerateCaptures(board, CheckMoves(), 0);
    return CheckMoves().MoveListEnd[0] > 0;
}

std::int32_t ScorePosition(Position& board, int depth) {
    GenerateMoves(board, CheckMoves(), 0);
    const int moves = CheckMoves().MoveListEnd[0];
    if (moves == 0) return -WinScore;
    if (moves == 1) {
        // Think plays a lone move without searching, so look one move on.
        const Move only = CheckMoves().MoveList[1];
        const std::uint64_t key = board.HashKey;
        MakeMove(board, only);
        const std::int32_t score = -ScorePosition(board, depth);
        UnmakeMove(board, only);
        board.HashKey = key;
        return score;
    }

    Worker& worker = CheckWorker();
    CheckTable().Clear();
    worker.ForgetTableMove();
    worker.Pos = board;
    SearchOptions options;
    options.Kind = SearchKind::Classic;
    options.MaxDepth = depth;
    options.Analysis = true;
    ScoreKeeper keeper;
    worker.SetHost(&keeper);
    Move best;
    worker.Think(best, options);
    worker.SetHost(nullptr);
    return keeper.reported ? keeper.score : 0;
}

}  // namespace korvel::bookcheck
