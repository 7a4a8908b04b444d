// The pool that runs game worlds side by side: every job once, results and log lines reported in
// list order however the jobs interleave, and a job's exception reaches the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "WorldPool.h"
#include "host/context/EngineContext.h"
#include "host/core/Log.h"

namespace levels {
namespace {

TEST(WorldPool, EveryJobRunsOnceAndIsReportedInOrder) {
    for (int workers : {1, 2, 4, 16}) {
        constexpr std::size_t kJobs = 40;
        std::vector<std::atomic<int>> runs(kJobs);
        std::vector<std::size_t> reported;
        runJobs(
            kJobs, workers,
            [&](std::size_t i) {
                // Early jobs take longest, so later ones finish first.
                std::this_thread::sleep_for(std::chrono::microseconds((kJobs - i) * 50));
                ++runs[i];
            },
            [&](std::size_t i) {
                EXPECT_EQ(runs[i], 1) << "reported before it ran";
                reported.push_back(i);
            });
        for (std::size_t i = 0; i < kJobs; ++i) EXPECT_EQ(runs[i], 1) << "job " << i << ", " << workers << " workers";
        std::vector<std::size_t> inOrder(kJobs);
        for (std::size_t i = 0; i < kJobs; ++i) inOrder[i] = i;
        EXPECT_EQ(reported, inOrder) << workers << " workers";
    }
}

TEST(WorldPool, AJobsExceptionReachesTheCaller) {
    for (int workers : {1, 4}) {
        std::atomic<int> ran{0};
        EXPECT_THROW(runJobs(100, workers,
                             [&](std::size_t i) {
                                 ++ran;
                                 if (i == 3) throw std::runtime_error("job 3");
                             }),
                     std::runtime_error);
        // One worker takes the jobs in order, so the skip is exact; several may have finished the
        // rest before they see the failure, so only the exception is certain there.
        if (workers == 1) {
            EXPECT_EQ(ran, 4) << "the jobs after the failure are skipped";
        }
    }
    EXPECT_NO_THROW(runJobs(0, 4, [](std::size_t) { FAIL(); }));
}

TEST(WorldPool, WorldsAtOnceBoundsTheWorldsRunning) {
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    runWorlds(8, 8, [&](std::size_t) {
        const int now = ++running;
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --running;
    });
    EXPECT_LE(most, worldsAtOnce(8));
    EXPECT_GE(worldsAtOnce(0), 1);
}

TEST(WorldPool, WorldsShareNothingSoTheyRunSideBySide) {
    for (int workers : {1, 3, 8}) EXPECT_EQ(worldsAtOnce(workers), workers);
    EXPECT_EQ(worldsAtOnce(0), 1);
    EXPECT_EQ(worldsAtOnce(-2), 1);
}

// A job logs into a context of its own; its lines reach the caller's sinks, in list order and
// before the job is reported, however the jobs interleave.
TEST(WorldPool, AJobsLogReachesTheCallerInOrder) {
    for (int workers : {1, 4}) {
        constexpr std::size_t kJobs = 12;
        host::EngineContext& caller = host::EngineContext::current();
        std::vector<std::string> lines;
        const int sink = host::Log::addSink([&lines](const host::LogLine& line) { lines.push_back(line.text); });
        std::vector<std::size_t> linesAtDone;
        std::atomic<int> inCallersContext{0};
        runWorlds(
            kJobs, workers,
            [&](std::size_t i) {
                if (&host::EngineContext::current() == &caller) ++inCallersContext;
                host::Log::info("job " + std::to_string(i) + " starts");
                std::this_thread::sleep_for(std::chrono::microseconds((kJobs - i) * 100));
                host::Log::error("job " + std::to_string(i) + " ends");
            },
            [&](std::size_t) { linesAtDone.push_back(lines.size()); });
        host::Log::removeSink(sink);
        EXPECT_EQ(inCallersContext, 0) << workers << " workers";
        std::vector<std::string> expected;
        std::vector<std::size_t> expectedAtDone;
        for (std::size_t i = 0; i < kJobs; ++i) {
            expected.push_back("job " + std::to_string(i) + " starts");
            expected.push_back("job " + std::to_string(i) + " ends");
            expectedAtDone.push_back(expected.size());
        }
        EXPECT_EQ(lines, expected) << workers << " workers";
        EXPECT_EQ(linesAtDone, expectedAtDone) << workers << " workers";
    }
}

}  // namespace
}  // namespace levels
