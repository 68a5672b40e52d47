// How late the window's event loop runs while a search thinks: a probe, not
// a check. It runs only when KORVEL_LATENCY_SECONDS names the length of the
// search, and prints the worst lateness of a 10 ms timer during it.
#include <QElapsedTimer>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ui_fixture.h"

namespace korvel::testing {
namespace {

class Latency : public ProgramTest {};

TEST_F(Latency, TheEventLoopDuringALongAnalysis) {
    const char* seconds = std::getenv("KORVEL_LATENCY_SECONDS");
    if (seconds == nullptr || std::atoi(seconds) <= 0) GTEST_SKIP() << "set KORVEL_LATENCY_SECONDS to run";
    const int searchMs = std::atoi(seconds) * 1000;
    StartProgram(NobodyPlays());  // depth 99: the analysis runs until "Стоп"

    constexpr int TickMs = 10;
    QElapsedTimer clock;
    qint64 last = 0, worstLate = 0, ticks = 0, worstAt = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(TickMs);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (now - last - TickMs > worstLate) {
            worstLate = now - last - TickMs;
            worstAt = now;
        }
        last = now;
        ++ticks;
    });
    // The same timer with no search first: what the machine itself costs.
    clock.start();
    tick.start();
    QTest::qWait(3000);
    const qint64 idleWorst = worstLate;
    worstLate = 0;
    ticks = 0;

    qint64 stoppedAt = 0, endedAt = 0;
    QTimer::singleShot(searchMs, [&] {
        stoppedAt = clock.elapsed();
        Click(Actions().Stop);
    });
    const qint64 searchStart = clock.elapsed();
    Click(Actions().Analyse);
    last = clock.elapsed();
    ASSERT_TRUE(WaitFor(
        [&] {
            if (Flow().Thinking()) return false;
            endedAt = clock.elapsed();
            return true;
        },
        searchMs + 20000));
    tick.stop();
    std::printf("event-loop latency with no search for 3000 ms: worst %lld ms late\n",
                static_cast<long long>(idleWorst));
    std::printf(
        "event-loop latency during a %d ms analysis: worst %lld ms late (%lld ms in), %lld ticks of %d ms, "
        "%d analysis lines\n",
        searchMs, static_cast<long long>(worstLate), static_cast<long long>(worstAt - searchStart),
        static_cast<long long>(ticks), TickMs, Panel()->Lines());
    std::printf("from Stop to the search's end on the window's thread: %lld ms\n",
                static_cast<long long>(endedAt - stoppedAt));
}

}  // namespace
}  // namespace korvel::testing
