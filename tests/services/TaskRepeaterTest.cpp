// Repeating tasks in game time: the repeater's 0.2 s check grid, its activation rules and a task
// that throws; the interval gate.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "HeadlessWorld.h"
#include "host/routines/RoutineScheduler.h"
#include "services/TaskRepeater.h"

namespace services_tests {
namespace {

using Vantor::TaskInterval;
using Vantor::TaskRepeater;

class Owner : public host::Behaviour {};

class TaskRepeaterTest : public testing_support::HeadlessWorld {
protected:
    TaskRepeaterTest() { owner = make("Owner")->addComponent<Owner>(); }
    float now() { return float(world().time().time); }
    // Runs 1/60 s frames until game time reaches `t` (within a frame).
    void runTo(double t) {
        while (world().time().time < t - 1e-6) frames(1);
    }
    Owner* owner = nullptr;
    std::vector<float> runs;
};

TEST_F(TaskRepeaterTest, RunsOnTheCheckGridAfterEachInterval) {
    runTo(0.5);
    TaskRepeater repeater(*owner, 1.0f, [&] { runs.push_back(now()); });
    repeater.activate();  // first check now: 0 s since construction, not yet
    EXPECT_TRUE(runs.empty());
    runTo(4.0);
    // Checks every 0.2 s from 0.5: 1.5 is the first at least 1 s after construction, then every
    // 1.0 s after the previous run (1.5, 2.5, 3.5).
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_NEAR(runs[0], 1.5f, 0.02f);
    EXPECT_NEAR(runs[1], 2.5f, 0.02f);
    EXPECT_NEAR(runs[2], 3.5f, 0.02f);
}

TEST_F(TaskRepeaterTest, ActivateTwiceStartsOneRoutine) {
    TaskRepeater repeater(*owner, 0.0f, [&] { runs.push_back(now()); });
    repeater.deactivate();  // inactive: nothing to do
    repeater.activate();
    repeater.activate();
    EXPECT_EQ(world().routines().countOf(*owner), 1);
    EXPECT_EQ(runs.size(), 1u);  // interval 0: the first check runs it at once
    repeater.deactivate();
    EXPECT_EQ(world().routines().countOf(*owner), 0);
    EXPECT_FALSE(repeater.isActive());
    runTo(1.0);
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(TaskRepeaterTest, ANewFrequencyCountsFromTheNextCheck) {
    TaskRepeater repeater(*owner, 10.0f, [&] { runs.push_back(now()); });
    repeater.activate();
    runTo(1.0);
    EXPECT_TRUE(runs.empty());
    repeater.setFrequency(0.5f);
    EXPECT_EQ(repeater.Frequency(), 0.5f);
    runTo(1.25);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0], 1.2f, 0.02f);
}

TEST_F(TaskRepeaterTest, ATaskThatThrowsDoesNotStopTheRepeater) {
    int calls = 0;
    TaskRepeater repeater(*owner, 0.0f, [&] {
        ++calls;
        throw std::runtime_error("task failed");
    });
    repeater.activate();
    runTo(1.0);
    EXPECT_FALSE(repeater.isBusy());
    EXPECT_GE(calls, 5);  // every check of the second
    EXPECT_GE(log().count(host::LogLevel::Error, "task failed"), 1) << log().dump();
}

TEST_F(TaskRepeaterTest, AnOutsideStopLeavesItActive) {
    TaskRepeater repeater(*owner, 0.0f, [&] { runs.push_back(now()); });
    repeater.activate();
    owner->stopAllCoroutines();
    repeater.activate();  // still marked active: no new routine
    EXPECT_EQ(world().routines().countOf(*owner), 0);
    repeater.deactivate();
    repeater.activate();
    EXPECT_EQ(world().routines().countOf(*owner), 1);
}

TEST_F(TaskRepeaterTest, TheGateLetsARequestThroughOncePerInterval) {
    int calls = 0;
    TaskInterval gate(*owner, 2.0f, [&] { ++calls; });
    struct Request {
        double at;
        bool runs;
    };
    // The last run counts as -1 before the first, so 1.0 passes (1.0 - -1 = 2) but 0.5 does not.
    const Request requests[] = {{0.5, false}, {1.0, true}, {2.5, false}, {3.0, true}, {4.9, false}, {5.0, true}};
    for (const Request& r : requests) {
        runTo(r.at);
        EXPECT_EQ(gate.requestTaskExecution(), r.runs) << r.at;
    }
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace services_tests
