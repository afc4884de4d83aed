#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "worldgen/terrain/parallel_rows.h"

namespace vantrel {
namespace {

TEST(ParallelRows, RunsEveryRowOnceAndReportsRisingProgressForAnyThreadCount) {
    for (unsigned threads : {1u, 2u, 5u, 16u}) {
        std::vector<std::atomic<int>> runs(1000);
        std::vector<int> reports;
        ParallelRows(1000, threads, [&](int row) { runs[static_cast<size_t>(row)].fetch_add(1); },
                     [&](int finished) { reports.push_back(finished); });
        for (size_t row = 0; row < runs.size(); ++row) ASSERT_EQ(runs[row].load(), 1) << row << ", " << threads;
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back(), 1000) << threads;
        for (size_t i = 1; i < reports.size(); ++i) EXPECT_LT(reports[i - 1], reports[i]);
    }
    ParallelRows(0, 4, [](int) { FAIL() << "no row to run"; });
}

// Calls share one set of helper threads instead of starting new ones, so
// their per-thread caches stay warm from call to call.
thread_local bool tCounted = false;

TEST(ParallelRows, CallsReuseTheSameHelperThreads) {
    std::atomic<int> threadsSeen{0};
    auto count = [&](int) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        if (!tCounted) {
            tCounted = true;
            threadsSeen.fetch_add(1);
        }
    };
    ParallelRows(64, 4, count);
    const int afterFirst = threadsSeen.load();
    for (int call = 0; call < 40; ++call) ParallelRows(64, 4, count);
    // At most the helpers no earlier test started yet (the pool holds 15).
    EXPECT_LE(threadsSeen.load() - afterFirst, 15);
    EXPECT_GE(threadsSeen.load(), 2);
}

TEST(ParallelRows, AFailingRowStopsTheRestAndReachesTheCaller) {
    for (unsigned threads : {1u, 4u}) {
        std::atomic<int> ran{0};
        EXPECT_THROW(ParallelRows(10000, threads,
                                  [&](int row) {
                                      ran.fetch_add(1);
                                      if (row == 10) throw std::runtime_error("row failed");
                                  }),
                     std::runtime_error);
        // Alone the caller stops at once; with helpers the others may finish
        // their rows first, but none starts a row after the failure is seen.
        if (threads == 1) {
            EXPECT_EQ(ran.load(), 11);
        }
    }
    // A progress callback that throws (a cancelled load) ends the call the same way.
    EXPECT_THROW(ParallelRows(10000, 4, [](int) {}, [](int) { throw std::runtime_error("cancelled"); }),
                 std::runtime_error);
    // The pool still serves the next call whole.
    std::atomic<int> ran{0};
    ParallelRows(500, 4, [&](int) { ran.fetch_add(1); });
    EXPECT_EQ(ran.load(), 500);
}

TEST(ParallelRows, ACallFromInsideARowRunsItsRowsToo) {
    std::atomic<int> inner{0};
    ParallelRows(8, 4, [&](int) { ParallelRows(10, 4, [&](int) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 80);
}

TEST(ParallelRows, DefaultThreadCountFollowsTheCpusTheProcessMayUse) {
    EXPECT_EQ(ResolveBuildThreads(3), 3u);
    EXPECT_EQ(ResolveBuildThreads(99), 16u);
    EXPECT_EQ(ResolveBuildThreads(0), std::min(UsableCpuCount(), 16u));
    // A thread pinned to one CPU counts one, whatever the machine has.
    unsigned pinned = 0;
    std::thread probe([&] {
        cpu_set_t set;
        CPU_ZERO(&set);
        ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
        int first = 0;
        while (!CPU_ISSET(first, &set)) ++first;
        CPU_ZERO(&set);
        CPU_SET(first, &set);
        ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
        pinned = ResolveBuildThreads(0);
    });
    probe.join();
    EXPECT_EQ(pinned, 1u);
}

}  // namespace
}  // namespace vantrel
