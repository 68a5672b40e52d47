#include "files/book_growth.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "engine/eval.h"
#include "engine/eval_features.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "search/bucket_table.h"
#include "search/search_core.h"
#include "search/think.h"

namespace korvel {

namespace {

constexpr std::int64_t Unreachable = std::numeric_limits<std::int64_t>::max() / 4;
// Small enough to clear before every search, ample for a few thousand nodes.
constexpr std::int32_t SearchTableMB = 2;

std::vector<Move> LegalMoves(const Position& position) {
    Position scratch = position;
    // On the heap (a ply's lists are large) and left uninitialised: the
    // generator writes what it reads. One per call, so that the book and
    // its growth keep no state outside their objects.
    const std::unique_ptr<MoveStack> stack(new MoveStack);
    GenerateLegal(scratch, *stack, 0);
    const int count = KeepFirstOfEachOutcome(&stack->MoveList[1], stack->MoveListEnd[0]);
    return {&stack->MoveList[1], &stack->MoveList[1] + count};
}

// One searching thread's own Worker and table.
struct Searcher {
    Searcher() : worker(std::make_unique<Worker>()) {
        table.Init(SearchTableMB);
        worker->SetSelectiveTable(&table);
    }
    std::unique_ptr<Worker> worker;
    BucketTable table;

    std::int16_t Score(const Position& position, std::uint32_t nodes) {
        Position root = position;
        root.HashKey = ComputeHashKey(root);
        if (CountLegalMoves(root) == 0) return static_cast<std::int16_t>(-WinScore);
        table.Clear();
        worker->Pos = root;
        SearchOptions options;
        options.Kind = SearchKind::Selective;
        options.MaxNodes = nodes;
        // A move that is no root move: a lone move is searched too, since
        // its score is what the book keeps.
        static const Move NoMove{};
        options.ExcludedRootMove = &NoMove;
        Move best;
        worker->Think(best, options);
        const SearchReport& report = worker->LastReport;
        const std::int32_t score = report.LineLength > 0 ? report.Score : EvaluateTrained(root);
        return static_cast<std::int16_t>(std::clamp(score, -WinScore, WinScore));
    }
};

// The cost of growing beneath each position: 0 at a position to expand,
// the cheapest of its moves' ply and drop plus the cost beneath them at one
// expanded, Unreachable where nothing can grow.
class GrowthCosts {
public:
    GrowthCosts(const GrownBook& book, std::uint32_t plyCost)
        : book_(book), plyCost_(plyCost), cost_(book.Size(), 0), state_(book.Size(), 0) {}

    std::int64_t Cost(const Position& position, int index) {
        const auto at = static_cast<std::size_t>(index);
        if (state_[at] == 2) return cost_[at];
        if (state_[at] == 1) return Unreachable;  // a cycle leads nowhere new
        state_[at] = 1;
        const GrownBookEntry& entry = book_.Entry(at);
        std::int64_t cost = Unreachable;
        if (!entry.Expanded) {
            if (entry.Score > -MateBand && entry.Score < MateBand) cost = 0;
        } else {
            for (const BookChild& child : book_.Children(position, index)) {
                Position next = position;
                MakeMove(next, child.Played);
                cost = std::min(cost, StepCost(index, child.Index) + Cost(next, child.Index));
            }
        }
        cost_[at] = std::min(cost, Unreachable);
        state_[at] = 2;
        return cost_[at];
    }

    // What the move from index to child adds: a ply and how far it falls
    // short of the best move there.
    std::int64_t StepCost(int index, int child) const {
        const std::int64_t drop = book_.Value(index) + book_.Value(child);
        return plyCost_ + std::max<std::int64_t>(drop, 0);
    }

private:
    const GrownBook& book_;
    std::int64_t plyCost_;
    std::vector<std::int64_t> cost_;
    std::vector<std::uint8_t> state_;
};

// The scores of positions, searched on up to threads threads at once;
// scores[i] belongs to positions[i] whatever thread searched it.
void ScoreAll(std::vector<Searcher>& searchers, const std::vector<Position>& positions,
              std::vector<std::int16_t>& scores, std::uint32_t nodes) {
    scores.assign(positions.size(), 0);
    std::atomic<std::size_t> next{0};
    const auto work = [&](Searcher& searcher) {
        for (std::size_t i = next++; i < positions.size(); i = next++) scores[i] = searcher.Score(positions[i], nodes);
    };
    const std::size_t used = std::min(searchers.size(), positions.size());
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < used; ++t) helpers.emplace_back(work, std::ref(searchers[t]));
    work(searchers[0]);
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace

GrowthEnd GrowBook(GrownBook& book, const GrowthSettings& settings,
                   const std::function<bool(const GrowthProgress&)>& afterExpansion) {
    book.NodesPerSearch = settings.NodesPerSearch;
    book.PlyCost = settings.PlyCost;
    std::vector<Searcher> searchers(static_cast<std::size_t>(std::max(1, settings.Threads)));
    Position start;
    SetStartPosition(start);
    if (book.Empty()) book.Add(BookKey(start), searchers[0].Score(start, settings.NodesPerSearch));

    GrowthProgress progress;
    for (std::size_t i = 0; i < book.Size(); ++i) progress.Expansions += book.Entry(i).Expanded ? 1 : 0;
    std::vector<Position> fresh;
    std::vector<std::int16_t> scores;
    while (book.Size() < settings.TargetPositions) {
        // The cheapest line down to a position to expand.
        GrowthCosts costs(book, settings.PlyCost);
        Position position = start;
        int index = book.Find(BookKey(start));
        if (costs.Cost(position, index) >= Unreachable) return GrowthEnd::Exhausted;
        int ply = 0;
        while (book.Entry(static_cast<std::size_t>(index)).Expanded) {
            std::int64_t cheapest = Unreachable;
            Position chosen = position;
            int chosenIndex = -1;
            for (const BookChild& step : book.Children(position, index)) {
                Position next = position;
                MakeMove(next, step.Played);
                const int child = step.Index;
                const std::int64_t cost = costs.StepCost(index, child) + costs.Cost(next, child);
                if (cost < cheapest) {
                    cheapest = cost;
                    chosen = next;
                    chosenIndex = child;
                }
            }
            if (chosenIndex < 0) return GrowthEnd::Exhausted;
            position = chosen;
            index = chosenIndex;
            ++ply;
        }

        // Every move from there, the positions new to the book searched.
        fresh.clear();
        for (const Move& m : LegalMoves(position)) {
            Position next = position;
            MakeMove(next, m);
            const std::uint64_t key = BookKey(next);
            const bool known = book.Find(key) >= 0 || std::any_of(fresh.begin(), fresh.end(), [key](const Position& p) {
                                   return BookKey(p) == key;
                               });
            if (!known) fresh.push_back(next);
        }
        ScoreAll(searchers, fresh, scores, settings.NodesPerSearch);
        for (std::size_t i = 0; i < fresh.size(); ++i) book.Add(BookKey(fresh[i]), scores[i]);
        book.MarkExpanded(index);

        ++progress.Expansions;
        progress.Positions = book.Size();
        progress.Ply = ply;
        if (!afterExpansion(progress)) return GrowthEnd::Stopped;
    }
    return GrowthEnd::Target;
}

}  // namespace korvel
