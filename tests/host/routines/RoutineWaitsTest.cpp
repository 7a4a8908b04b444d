// When each kind of wait resumes a routine, relative to the frame loop's phases.
#include <gtest/gtest.h>

#include <stdexcept>

#include "RoutineFixture.h"

using namespace routines_test;

namespace {

// Writes count steps and then "done" one frame after the last step: a count of 2 started at frame
// 0 gives step@0, step@1, done@2.
host::Routine noteEachFrame(Host* h, int count) {
    for (int i = 0; i < count; ++i) {
        h->note("step");
        co_await host::nextFrame();
    }
    h->note("done");
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitThenOneStepPerFrame) {
    Host* h = makeHost();
    h->startCoroutine(noteEachFrame(h, 2));
    // No frame has run yet, so startCoroutine itself ran the body up to its first wait.
    EXPECT_EQ(take(), (Lines{"step@0"}));
    frames(1);
    EXPECT_EQ(take(), (Lines{"step@1"}));
    frames(1);
    EXPECT_EQ(take(), (Lines{"done@2"}));
    EXPECT_EQ(routines().count(), 0);
}

TEST_F(RoutineTest, FrameWaitsBegunDuringAFrameResumeInTheNextOne) {
    // Started from an update hook, and by a routine while the scheduler is resuming routines.
    Host* h = makeHost();
    // Starts a second routine from within the scheduler's pass of frame 1. The new one steps at
    // once, but the same pass must not pick it up again, so "done" comes in frame 2.
    auto starter = [](Host* self) -> host::Routine {
        co_await host::nextFrame();
        self->startCoroutine(noteEachFrame(self, 1));
    };
    h->onUpdate = [&](Host& self) {
        // The hook runs before the routines of the same frame, so the wait begun here in frame 3
        // must be held back until frame 4.
        if (self.world().time().frameCount == 3) self.startCoroutine(noteEachFrame(&self, 1));
    };
    h->startCoroutine(starter(h));
    frames(5);
    EXPECT_EQ(take(), (Lines{"step@1", "done@2", "step@3", "done@4"}));
}

TEST_F(RoutineTest, PhasesComeInFrameLoopOrder) {
    Host* h = makeHost();
    h->journalPhases = true;
    auto r = [](Host* self) -> host::Routine {
        co_await host::nextFrame();
        self->note("routine");
        co_await host::WaitForEndOfFrame();
        self->note("endOfFrame");
        co_await host::WaitForEndOfFrame();  // begun in the end-of-frame phase: the next frame's
        self->note("endOfFrame");
    };
    h->startCoroutine(r(h));
    // Expected order within a frame: update, resumed routines, late update, end-of-frame waits.
    // Frame 2 has no "routine" line because by then the routine waits just for the end of the
    // frame.
    frames(2);
    EXPECT_EQ(take(), (Lines{"update@1", "routine@1", "late@1", "endOfFrame@1", "update@2", "late@2", "endOfFrame@2"}));
}

TEST_F(RoutineTest, EndOfFrameWaitBegunBetweenFramesResumesInTheNextFrame) {
    Host* h = makeHost();
    auto r = [](Host* self) -> host::Routine {
        co_await host::WaitForEndOfFrame();
        self->note("endOfFrame");
    };
    // Brings the frame count to 1, so the wait starts between two frames and must end in the
    // closing phase of frame 2.
    frames(1);
    h->startCoroutine(r(h));
    EXPECT_TRUE(take().empty());
    frames(1);
    EXPECT_EQ(take(), (Lines{"endOfFrame@2"}));
}

// One clock setting and the frame in which a half-second wait should end under it.
struct SecondsCase {
    const char* name;
    float timeScale;
    bool realtime;
    int resumeFrame;  // -1: still waiting after 240 frames
};

class SecondsWait : public RoutineTest, public testing::WithParamInterface<SecondsCase> {};

TEST_P(SecondsWait, HalfASecondOfTheRightClock) {
    const SecondsCase& c = GetParam();
    // Set before the routine starts, so the whole wait runs at this speed.
    world().time().timeScale = c.timeScale;
    Host* h = makeHost();
    int resumedAt = -1;
    auto r = [](Host* self, bool realtime, int* at) -> host::Routine {
        // The two waits are different types, so they need separate co_await statements.
        if (realtime)
            co_await host::WaitForSecondsRealtime(0.5f);
        else
            co_await host::WaitForSeconds(0.5f);
        *at = self->world().time().frameCount;
    };
    h->startCoroutine(r(h, c.realtime, &resumedAt));
    // Four times the longest finite wait expected, 60 frames, which leaves a wait that should not
    // end ample time to show otherwise.
    frames(240);
    EXPECT_EQ(resumedAt, c.resumeFrame);
}

// The numbers fit a step of 1/60 second: 0.5 s takes 30 frames, and at half speed game time gains
// 1/120 s a frame and needs 60. Realtime rows give 30 whatever the scale, even when paused.
INSTANTIATE_TEST_SUITE_P(Clocks, SecondsWait,
                         testing::Values(SecondsCase{"GameTimeAtFullSpeed", 1.0f, false, 30},
                                         SecondsCase{"GameTimeAtHalfSpeed", 0.5f, false, 60},
                                         SecondsCase{"GameTimePaused", 0.0f, false, -1},
                                         SecondsCase{"RealtimeAtFullSpeed", 1.0f, true, 30},
                                         SecondsCase{"RealtimeAtHalfSpeed", 0.5f, true, 30},
                                         SecondsCase{"RealtimePaused", 0.0f, true, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, GameTimeWaitResumesOnceTimeRunsAgain) {
    world().time().timeScale = 0.0f;
    Host* h = makeHost();
    auto r = [](Host* self) -> host::Routine {
        co_await host::WaitForSeconds(0.25f);
        self->note("resumed");
    };
    h->startCoroutine(r(h));
    frames(100);
    world().time().timeScale = 1.0f;
    frames(20);
    // The 100 paused frames add no game time; 0.25 s at 60 frames a second then takes 15 more,
    // hence 115.
    EXPECT_EQ(take(), (Lines{"resumed@115"}));
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileTestEachLaterFrame) {
    Host* h = makeHost();
    bool open = false;
    int tests = 0;
    auto r = [](Host* self, bool* flag, int* count) -> host::Routine {
        // Copies the pointers, not the values behind them, so the test can open and close the flag
        // while the routine waits.
        co_await host::WaitUntil([=] {
            ++*count;
            return *flag;
        });
        self->note("opened");
        co_await host::WaitWhile([=] { return *flag; });
        self->note("closed");
    };
    h->startCoroutine(r(h, &open, &tests));
    EXPECT_EQ(tests, 0);  // not tested in the frame it began
    frames(3);
    // One test in each of frames 1 to 3.
    EXPECT_EQ(tests, 3);
    open = true;
    frames(1);
    EXPECT_EQ(take(), (Lines{"opened@4"}));
    // The second wait begins in frame 4 and finds the flag still set in frames 5 and 6; cleared
    // before frame 7, it lets the routine go on there.
    frames(2);
    open = false;
    frames(1);
    EXPECT_EQ(take(), (Lines{"closed@7"}));
}

TEST_F(RoutineTest, PredicateWaitStillTrueWhenBegunWaitsOneFrame) {
    Host* h = makeHost();
    auto r = [](Host* self) -> host::Routine {
        co_await host::WaitUntil([] { return true; });
        self->note("resumed");
    };
    h->startCoroutine(r(h));
    // A predicate that is already true is not tested when the wait begins, so the routine does not
    // run straight through.
    EXPECT_TRUE(take().empty());
    frames(1);
    EXPECT_EQ(take(), (Lines{"resumed@1"}));
}

// With frames at 0 the loop is skipped and the routine ends without suspending, which the outer
// test uses as its instant case.
host::Routine inner(Host* h, int frames) {
    h->note("inner begins");
    for (int i = 0; i < frames; ++i) co_await host::nextFrame();
    h->note("inner ends");
}

TEST_F(RoutineTest, OuterRoutineResumesWhenTheAwaitedOneEnds) {
    Host* h = makeHost();
    auto outer = [](Host* self) -> host::Routine {
        self->note("outer begins");
        // Awaiting a routine runs it at once up to its first wait, so "inner begins" is written in
        // frame 0 together with the outer line.
        co_await inner(self, 2);
        self->note("outer after waiting");
        co_await inner(self, 0);  // ends without waiting: no frame passes
        self->note("outer after instant");
        co_await host::nextFrame();
        self->note("outer ends");
    };
    h->startCoroutine(outer(h));
    EXPECT_EQ(take(), (Lines{"outer begins@0", "inner begins@0"}));
    frames(1);
    EXPECT_TRUE(take().empty());
    // The inner routine's second wait ends in frame 2. The outer one continues in that same frame,
    // passes through the instant routine and stops at its own wait, which leaves "outer ends" for
    // frame 3.
    frames(1);
    EXPECT_EQ(take(), (Lines{"inner ends@2", "outer after waiting@2", "inner begins@2", "inner ends@2",
                             "outer after instant@2"}));
    frames(1);
    EXPECT_EQ(take(), (Lines{"outer ends@3"}));
    EXPECT_EQ(routines().count(), 0);
}

// Throws after a wait, so the exception arises while the scheduler is resuming and not during the
// start.
host::Routine failing(Host* h) {
    co_await host::nextFrame();
    h->note("inner throws");
    throw std::runtime_error("inner failed");
}

TEST_F(RoutineTest, ExceptionOfAnAwaitedRoutineReachesTheOuterOne) {
    Host* h = makeHost();
    auto outer = [](Host* self) -> host::Routine {
        try {
            co_await failing(self);
        } catch (const std::exception& e) {
            self->note(std::string("caught ") + e.what());
        }
        // Placed after the handler because C++ does not allow co_await inside a catch block.
        co_await host::nextFrame();
        self->note("outer goes on");
    };
    h->startCoroutine(outer(h));
    frames(2);
    EXPECT_EQ(take(), (Lines{"inner throws@1", "caught inner failed@1", "outer goes on@2"}));
    // An exception that the outer routine catches counts as handled and leaves no error in the
    // log.
    EXPECT_EQ(log().errors(), 0);
}

}  // namespace
