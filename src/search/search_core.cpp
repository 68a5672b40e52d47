#include "search/search_core.h"

#include "search/monotonic_clock.h"

namespace korvel {

namespace {

EngineHost SilentHost;

}  // namespace

SearchCore::SearchCore() : host_(&SilentHost) { Pos = {}; }

void SearchCore::SetHost(EngineHost* host) { host_ = host ? host : &SilentHost; }

void SearchCore::StartThinking(const SearchOptions& options, StopFlag stop) {
    thinking_.store(true, std::memory_order_relaxed);
    NodeCount = 0;
    CompletedDepth = 0;
    nextCheck_ = options.MaxNodes > 0 && options.MaxNodes < ClockCheckInterval ? options.MaxNodes : ClockCheckInterval;
    TimeBudget = options.TimeBudgetMs;
    MaxNodes = options.MaxNodes;
    AnalysisMode = options.Analysis;
    // A pool's helper keeps a Stop that came before its thread got going.
    if (stop == StopFlag::Clear) StopSearch.store(false, std::memory_order_relaxed);
}

bool SearchCore::CheckClock() {
    nextCheck_ = NodeCount + ClockCheckInterval;
    if (MaxNodes > 0) {
        if (NodeCount >= MaxNodes) {
            Stop();
            return true;
        }
        if (nextCheck_ > MaxNodes) nextCheck_ = MaxNodes;
    }
    ThinkTime = MillisecondsSince(ThinkStart);
    if (ThinkTime > TimeBudget && !AnalysisMode) {
        Stop();
        return true;
    }
    host_->ProcessMessages();
    return false;
}

void SearchCore::ReportLine(std::int32_t depth, std::int32_t score, const Line& line, bool inTables, int lineIndex) {
    ThinkTime = MillisecondsSince(ThinkStart);
    SearchReport other;
    SearchReport& report = lineIndex == 0 ? LastReport : other;
    report.LineIndex = lineIndex;
    report.Depth = depth;
    report.ElapsedMs = ThinkTime;
    report.Nodes = NodeCount;
    report.Score = score;
    report.InTables = inTables;
    report.LineLength = line.Length;
    // The line is kept leaf first while it grows; the host gets it root first.
    for (int i = 0; i < report.LineLength; ++i) report.Line[i] = line.Moves[line.Length - 1 - i];
    host_->BestLineFound(report);
    host_->ProcessMessages();
}

}  // namespace korvel
