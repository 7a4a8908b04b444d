// How routines end: stopped, with their owner, by throwing; and what they cost per frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "RoutineFixture.h"

// Counts allocations of this test program, to show that resuming routines allocates nothing.
#include "AllocationCounter.h"
using testing_support::allocationCount;

using namespace routines_test;

namespace {

// Counts frames until stopped; its guard tells when its frame is destroyed.
host::Routine ticker(int* ticks, bool* frameGone) {
    // Built when the body first runs, so a routine that is refused at its start leaves the flag
    // untouched.
    FrameGuard guard(frameGone);
    while (true) {
        // Counts before waiting, so the start itself gives one tick and n frames later the count
        // is 1 + n.
        ++*ticks;
        co_await host::nextFrame();
    }
}

TEST_F(RoutineTest, StopEndsOneRoutineAndDestroysItsFrameAtOnce) {
    Host* h = makeHost();
    host::RoutineHandle ha = h->startCoroutine(ticker(&ticks[0], &gone[0]));
    h->startCoroutine(ticker(&ticks[1], &gone[1]));
    frames(2);
    h->stopCoroutine(ha);
    // Checked before another frame runs: the stop itself must destroy the frame, not the
    // scheduler's next pass.
    EXPECT_TRUE(gone[0]);
    EXPECT_FALSE(routines().isRunning(ha));
    h->stopCoroutine(ha);  // a second stop is harmless
    frames(3);
    EXPECT_EQ(ticks[0], 3);
    // One tick at the start, two before the stop and three after it; the stopped routine stays at
    // 1 + 2 = 3.
    EXPECT_EQ(ticks[1], 6);
    EXPECT_FALSE(gone[1]);
}

TEST_F(RoutineTest, StopAllEndsOnlyTheOwnersRoutines) {
    Host* h = makeHost("A");
    Host* other = makeHost("B");
    h->startCoroutine(ticker(&ticks[0], &gone[0]));
    h->startCoroutine(ticker(&ticks[1], &gone[1]));
    other->startCoroutine(ticker(&ticks[2], &gone[2]));
    // Stopped before any frame, so the two routines of A have one tick each from their start,
    // while B's goes on to 1 + 2 = 3.
    h->stopAllCoroutines();
    frames(2);
    EXPECT_TRUE(gone[0] && gone[1]);
    EXPECT_FALSE(gone[2]);
    EXPECT_EQ(ticks[0] + ticks[1], 2);
    EXPECT_EQ(ticks[2], 3);
    EXPECT_EQ(routines().countOf(*h), 0);
    EXPECT_EQ(routines().countOf(*other), 1);
}

// Ways an owner can go away during a frame; the test's update hook carries out the one named by
// its case.
enum class Ending { Destroy, DestroyImmediate, DestroyComponent, Deactivate, DeactivateParent };

struct EndingCase {
    const char* name;
    Ending ending;
    int ticksAfter;  // further steps in the frame of the ending (a deferred destroy leaves the frame)
};

class OwnerEnding : public RoutineTest, public testing::WithParamInterface<EndingCase> {};

TEST_P(OwnerEnding, RoutinesEndWithTheirOwner) {
    const EndingCase& c = GetParam();
    host::GameObject* parent = make("Parent");
    // A child of Parent, so that deactivating the parent has to reach the routine's owner through
    // the hierarchy.
    Host* h = makeHost("Host", &parent->transform());
    // These locals hide the fixture's arrays of the same names.
    int ticks = 0;
    bool gone = false;
    h->startCoroutine(ticker(&ticks, &gone));
    frames(2);
    ASSERT_EQ(ticks, 3);
    // Update hooks run before routines resume in a frame. An immediate ending therefore comes
    // before the routine's step and leaves 3 ticks, while the deferred destroy lets that step
    // happen and gives 3 + 1 = 4.
    h->onUpdate = [&](Host& self) {
        switch (c.ending) {
            case Ending::Destroy:
                self.world().destroy(&self.gameObject());
                break;
            case Ending::DestroyImmediate:
                self.world().destroyImmediate(&self.gameObject());
                break;
            case Ending::DestroyComponent:
                self.world().destroyImmediate(&self);
                break;
            case Ending::Deactivate:
                self.gameObject().setActive(false);
                break;
            case Ending::DeactivateParent:
                parent->setActive(false);
                break;
        }
        self.onUpdate = nullptr;
    };
    frames(1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(ticks, 3 + c.ticksAfter);
    EXPECT_EQ(routines().count(), 0);
    if (c.ending == Ending::Deactivate || c.ending == Ending::DeactivateParent) {
        // Which of the two objects was switched off depends on the case, so both are switched on;
        // the owner is then active again in either case.
        parent->setActive(true);
        h->gameObject().setActive(true);
        frames(2);
        EXPECT_EQ(ticks, 3);  // not resumed by reactivation
    }
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

INSTANTIATE_TEST_SUITE_P(Endings, OwnerEnding,
                         testing::Values(EndingCase{"Destroy", Ending::Destroy, 1},
                                         EndingCase{"DestroyImmediate", Ending::DestroyImmediate, 0},
                                         EndingCase{"DestroyComponent", Ending::DestroyComponent, 0},
                                         EndingCase{"Deactivate", Ending::Deactivate, 0},
                                         EndingCase{"DeactivateParent", Ending::DeactivateParent, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

host::Routine destroysItsOwner(Host* h, bool* gone, bool nested);

// The nested half of the self-destroy test. It goes on using h after destroying the owner, because
// the test requires the running stretch to finish normally up to its next wait.
host::Routine destroyOwnerNow(Host* h) {
    h->note("destroying");
    h->world().destroyImmediate(&h->gameObject());
    h->note("still in the same stretch");
    co_await host::nextFrame();
    h->note("resumed after destroy");
}

// Destroys its own owner, either directly or from an awaited routine. A coroutine frame cannot be
// destroyed while its body is running, so the end has to wait until the body suspends.
host::Routine destroysItsOwner(Host* h, bool* gone, bool nested) {
    FrameGuard guard(gone);
    co_await host::nextFrame();
    if (nested)
        co_await destroyOwnerNow(h);
    else {
        h->note("destroying");
        h->world().destroyImmediate(&h->gameObject());
        h->note("still in the same stretch");
    }
    // Reached in the direct case, where the routine ends at this wait. In the nested case the
    // inner routine ends at its own wait while this one is still suspended on it, and both frames
    // must go.
    co_await host::nextFrame();
    h->note("resumed after destroy");
}

class SelfDestroy : public RoutineTest, public testing::WithParamInterface<bool> {};

TEST_P(SelfDestroy, ARoutineMayDestroyItsOwner) {
    Host* h = makeHost();
    bool gone = false;
    h->startCoroutine(destroysItsOwner(h, &gone, GetParam()));
    frames(1);
    // The guard is in the outer routine, so in the nested case this shows that the whole chain
    // went, not just the inner part.
    EXPECT_TRUE(gone);
    EXPECT_EQ(take(), (Lines{"destroying@1", "still in the same stretch@1"}));
    // Two further frames give a wrongly surviving routine the chance to write its "resumed after
    // destroy" line.
    frames(2);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(routines().count(), 0);
}

INSTANTIATE_TEST_SUITE_P(DirectOrNested, SelfDestroy, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Nested" : "Direct"); });

TEST_F(RoutineTest, ARoutineMayStopItself) {
    Host* h = makeHost();
    bool gone = false;
    // The lambda captures nothing and takes what it needs as parameters, since a coroutine copies
    // its parameters into its frame while captures stay in the lambda object. The other routine
    // lambdas here follow the same rule.
    auto r = [](Host* self, bool* g) -> host::Routine {
        FrameGuard guard(g);
        co_await host::nextFrame();
        // Stopping from inside does not cut the body short: the next note is still written, and
        // the frame is destroyed at the following wait.
        self->stopAllCoroutines();
        self->note("after stop");
        co_await host::nextFrame();
        self->note("never");
    };
    h->startCoroutine(r(h, &gone));
    frames(3);
    EXPECT_TRUE(gone);
    EXPECT_EQ(take(), (Lines{"after stop@1"}));
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEndsAloneTheFrameGoesOn) {
    Host* h = makeHost();
    h->journalPhases = true;
    bool failedGone = false;
    auto failing = [](bool* g) -> host::Routine {
        FrameGuard guard(g);
        co_await host::nextFrame();
        throw std::runtime_error("[Blinker::blink] lamp missing");
    };
    auto throwsAtOnce = []() -> host::Routine {
        throw std::runtime_error("[Blinker::start] no lamp");
        // Not reached, but its presence makes the lambda a coroutine. Without it the exception
        // would leave the call throwsAtOnce() itself, before startCoroutine had a routine to
        // handle.
        co_return;
    };
    // This one throws while startCoroutine runs its first stretch, the next one when the scheduler
    // resumes it in frame 1; both must end up in the log instead of reaching the caller.
    h->startCoroutine(throwsAtOnce());
    h->startCoroutine(failing(&failedGone));
    h->startCoroutine(ticker(&ticks[0], &gone[0]));
    frames(2);
    EXPECT_EQ(log().count(host::LogLevel::Error, "[Blinker::start] no lamp"), 1);
    EXPECT_EQ(log().count(host::LogLevel::Error, "[Blinker::blink] lamp missing"), 1);
    EXPECT_TRUE(failedGone);
    EXPECT_EQ(ticks[0], 3);
    // Both phases appear in both frames, so the throw in frame 1 did not cut that frame short.
    EXPECT_EQ(take(), (Lines{"update@1", "late@1", "update@2", "late@2"}));
    EXPECT_EQ(routines().count(), 1);
}

TEST_F(RoutineTest, ThrowingPredicateEndsItsRoutine) {
    Host* h = makeHost();
    auto r = [](Host* self) -> host::Routine {
        co_await host::WaitUntil([]() -> bool { throw std::runtime_error("[Gate::isOpen] broken"); });
        self->note("never");
    };
    h->startCoroutine(r(h));
    frames(2);
    // One error after two frames: the predicate is not called again once it has thrown.
    EXPECT_EQ(log().count(host::LogLevel::Error, "[Gate::isOpen] broken"), 1);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(routines().count(), 0);
}

TEST_F(RoutineTest, ForeignAwaitableEndsTheRoutineWithAnError) {
    Host* h = makeHost();
    auto r = [](bool* g) -> host::Routine {
        FrameGuard guard(g);
        co_await std::suspend_always{};  // nothing would ever resume it
    };
    // No frame is run in this test; the unknown wait has to be noticed within the start itself.
    h->startCoroutine(r(&gone[0]));
    EXPECT_TRUE(gone[0]);
    EXPECT_EQ(routines().count(), 0);
    EXPECT_EQ(log().countContaining("not a routine wait"), 1);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartARoutine) {
    Host* h = makeHost();
    h->gameObject().setActive(false);
    int ticks = 0;
    bool gone = false;
    host::RoutineHandle handle = h->startCoroutine(ticker(&ticks, &gone));
    EXPECT_FALSE(handle.valid());
    EXPECT_EQ(ticks, 0);  // the body never ran
    EXPECT_EQ(log().countContaining("inactive"), 1);
}

TEST_F(RoutineTest, ShuttingDownDestroysWaitingFramesWhileOwnersLive) {
    Host* h = makeHost();
    bool gone = false;
    auto r = [](Host* self, bool* g) -> host::Routine {
        FrameGuard guard(g);
        // Far longer than the single frame run below, so the routine is still waiting when the
        // world quits.
        co_await host::WaitForSeconds(60.0f);
        self->note("never");
    };
    h->startCoroutine(r(h, &gone));
    frames(1);
    world().quit();
    EXPECT_TRUE(gone);
}

// Passes through five kinds of wait in each round and counts the finished rounds in n, which the
// two routines of the test share.
host::Routine steadyWork(int* n) {
    while (true) {
        co_await host::nextFrame();
        co_await host::WaitForSeconds(0.02f);
        co_await host::WaitUntil([n] { return *n >= 0; });
        co_await host::WaitForEndOfFrame();
        co_await host::WaitForSecondsRealtime(0.01f);
        ++*n;
    }
}

TEST_F(RoutineTest, ResumingAllocatesNothing) {
    Host* h = makeHost();
    int n = 0;
    h->startCoroutine(steadyWork(&n));
    h->startCoroutine(steadyWork(&n));
    frames(30);  // warm up: vectors reach their size
    // The frame loop may allocate for reasons of its own, so the test compares two spans of 60
    // frames, with and without routines, instead of expecting zero.
    long before = allocationCount;
    frames(60);
    long withRoutines = allocationCount - before;
    // Makes sure that the routines really went round; stalled ones would make the comparison pass
    // without proving anything.
    ASSERT_GT(n, 10);
    h->stopAllCoroutines();
    // Lets the world settle after the stop before the second span is counted.
    frames(5);
    before = allocationCount;
    frames(60);
    long without = allocationCount - before;
    EXPECT_EQ(withRoutines, without);
}

}  // namespace
