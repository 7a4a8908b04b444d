// Value tweens and delayed calls: timing, exact ends, loops, kills and targets.
#include <gtest/gtest.h>

#include <stdexcept>

#include "HeadlessWorld.h"
#include "host/tween/TweenRunner.h"
#include "host/tween/Tweens.h"

using host::Ease;
using host::LoopType;

namespace {

// Checks value tweens and delayed calls by counting frames of 1/60 s. linear() makes a tween whose
// setter stores the value and counts its calls and whose completion is counted too; a test chains
// more settings onto the returned handle, advances frames and compares the three fields. Chaining
// after creation works because a tween takes no step within the creating call. The fixtures for
// clocks, loops and kills build on this one and add a table of cases.
class TweenTest : public testing_support::HeadlessWorld {
protected:
    float value = 0.0f;
    int completions = 0;
    int setterCalls = 0;
    // The callbacks write to the fixture's fields, so a test that uses it several times has to
    // reset them itself.
    host::Tween linear(float from, float to, float duration) {
        return host::tweenFloat(from, to, duration,
                                [this](float v) {
                                    value = v;
                                    ++setterCalls;
                                })
            .setEase(Ease::Linear)
            .onComplete([this] { ++completions; });
    }
};

TEST_F(TweenTest, FloatReachesExactlyItsEndAndCompletesOnce) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::InExpo}) {
        value = 0.0f;
        completions = 0;
        // Neither 0.1 nor 0.7 has an exact float form, so adding the change to the start could
        // miss the end by a rounding step; the EXPECT_EQ below does not allow that.
        host::Tween t = linear(0.1f, 0.7f, 0.5f).setEase(e);
        frames(29);
        EXPECT_TRUE(t.isActive());
        EXPECT_NE(value, 0.7f);
        EXPECT_EQ(completions, 0);
        frames(1);  // 30 frames of 1/60 s
        EXPECT_EQ(value, 0.7f) << int(e);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.isActive());
        // Extra frames after the end would reveal a second completion.
        frames(10);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, NothingStepsWithinTheCreatingCall) {
    // Even a duration of zero waits for the next frame, where the setter gets the end value. The
    // two completions are this tween's and the delayed call's.
    linear(0.0f, 1.0f, 0.0f);
    host::delayedCall(0.0f, [this] { ++completions; });
    EXPECT_EQ(setterCalls, 0);
    EXPECT_EQ(completions, 0);
    frames(1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, DefaultEaseIsTheRunnersSetting) {
    EXPECT_EQ(world().tweens().defaultEase(), Ease::OutQuad);
    // No ease is set, so OutQuad applies and gives 0.75 at half time, where a linear tween would
    // be at 0.5.
    host::tweenFloat(0.0f, 1.0f, 1.0f, [this](float v) { value = v; });
    runFor(0.5);
    EXPECT_NEAR(value, 0.75f, 0.01f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadAfterIt) {
    value = 2.0f;
    // This overload takes a getter for the start value instead of a number.
    host::Tween t = host::tweenFloat([this] { return value; }, [this](float v) { value = v; }, 10.0f, 0.5f)
                        .setEase(Ease::Linear)
                        .setDelay(0.25f)
                        .onComplete([this] { ++completions; });
    frames(10);
    // Ten frames are still inside the 15-frame delay, so this change must count.
    value = 4.0f;  // moved by someone else during the delay
    frames(5);     // the delay ends; the tween starts from 4
    EXPECT_NEAR(value, 4.0f, 1e-5f);
    // Half of the 30 frames takes the value from 4 to 7; a start value read at creation would have
    // been 2 and given 6.
    frames(15);
    EXPECT_NEAR(value, 7.0f, 1e-3f);
    frames(15);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
}

// Each case is the same one-second tween under another clock. Scaled time at half speed needs 120
// frames, unscaled time needs 60 whatever the scale.
struct TimingCase {
    const char* name;
    float timeScale;
    bool ignoreTimeScale;
    int completionFrame;  // -1: not within 240 frames
};

class TweenTiming : public TweenTest, public testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTiming, OneSecondOfTheRightClock) {
    const TimingCase& c = GetParam();
    world().time().timeScale = c.timeScale;
    // Stays at -1 if the completion does not come, which is what the paused scaled case expects.
    int doneAt = -1;
    linear(0.0f, 1.0f, 1.0f).setIgnoreTimeScale(c.ignoreTimeScale).onComplete([&] {
        doneAt = world().time().frameCount;
    });
    // Twice the length of the slowest case that completes.
    frames(240);
    EXPECT_EQ(doneAt, c.completionFrame);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TweenTiming,
                         testing::Values(TimingCase{"ScaledAtFullSpeed", 1.0f, false, 60},
                                         TimingCase{"ScaledAtHalfSpeed", 0.5f, false, 120},
                                         TimingCase{"ScaledPaused", 0.0f, false, -1},
                                         TimingCase{"UnscaledAtHalfSpeed", 0.5f, true, 60},
                                         TimingCase{"UnscaledPaused", 0.0f, true, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// A loop count of -1 runs without end, so those cases are expected to be still active.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    int frames;  // cycles are 30 frames
    float expected;
    bool active;
};

class TweenLoops : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueAfterSomeCycles) {
    const LoopCase& c = GetParam();
    host::Tween t = linear(0.0f, 1.0f, 0.5f).setLoops(c.loops, c.type);
    frames(c.frames);
    // A value in mid-cycle carries rounding from summed frame times, hence the tolerance.
    if (c.active)
        EXPECT_NEAR(value, c.expected, 1e-4f);
    else
        EXPECT_EQ(value, c.expected);  // a completed tween is exact
    EXPECT_EQ(t.isActive(), c.active);
    // Completion belongs to the whole tween, so three loops still give one call.
    EXPECT_EQ(completions, c.active ? 0 : 1);
}

// Frames divide into cycles of 30. Yoyo at 40 is 10 frames into the way back, so 1 - 10/30 = 2/3.
// At 615 there are 20 full cycles and 15 frames, which gives 0.5 for Restart, 0.5 for Yoyo, whose
// cycle 20 runs forward again, and 20.5 for Incremental.
INSTANTIATE_TEST_SUITE_P(Loops, TweenLoops,
                         testing::Values(LoopCase{"RestartMidSecondCycle", 2, LoopType::Restart, 45, 0.5f, true},
                                         LoopCase{"RestartEnd", 2, LoopType::Restart, 60, 1.0f, false},
                                         LoopCase{"YoyoComesBack", 2, LoopType::Yoyo, 40, 2.0f / 3.0f, true},
                                         LoopCase{"YoyoEvenEndsAtStart", 2, LoopType::Yoyo, 60, 0.0f, false},
                                         LoopCase{"YoyoOddEndsAtEnd", 3, LoopType::Yoyo, 90, 1.0f, false},
                                         LoopCase{"IncrementalAddsTheChange", 3, LoopType::Incremental, 45, 1.5f, true},
                                         LoopCase{"IncrementalEnd", 3, LoopType::Incremental, 90, 3.0f, false},
                                         LoopCase{"EndlessRestart", -1, LoopType::Restart, 615, 0.5f, true},
                                         LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, 615, 0.5f, true},
                                         LoopCase{"EndlessIncremental", -1, LoopType::Incremental, 615, 20.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, YoyoRunsTheCurveBackMirroredInTime) {
    float v = 0.0f;
    host::tweenFloat(0.0f, 1.0f, 0.5f, [&](float x) { v = x; }).setEase(Ease::InQuad).setLoops(2, LoopType::Yoyo);
    frames(15);
    float forward = v;  // InQuad at 0.5
    frames(30);         // the back run, at the same moment of its cycle
    // The way back reads the curve at 1 - 0.5 and gives 0.25 again. Easing the return as a fresh
    // run from 1 to 0 would give 0.75.
    EXPECT_NEAR(forward, 0.25f, 1e-4f);
    EXPECT_NEAR(v, 0.25f, 1e-4f);
}

struct KillCase {
    const char* name;
    bool complete;
    float value;
    int completions;
};

class TweenKill : public TweenTest, public testing::WithParamInterface<KillCase> {};

TEST_P(TweenKill, KillStopsAndOnlyCompletesWhenAsked) {
    // Three incremental loops of 1 end at 3, so completing in the middle of the first cycle jumps
    // to the end of all loops, not of the current one.
    host::Tween t = linear(0.0f, 1.0f, 1.0f).setLoops(3, LoopType::Incremental);
    frames(30);
    t.kill(GetParam().complete);
    EXPECT_FALSE(t.isActive());
    if (GetParam().complete)
        EXPECT_EQ(value, GetParam().value);
    else
        EXPECT_NEAR(value, GetParam().value, 1e-4f);
    EXPECT_EQ(completions, GetParam().completions);
    // Taken after the kill, because a completing kill calls the setter once more to write the end
    // value.
    int calls = setterCalls;
    frames(90);
    EXPECT_EQ(setterCalls, calls);
    EXPECT_EQ(completions, GetParam().completions);
    t.kill(true);  // a second kill of an ended tween does nothing
    EXPECT_EQ(completions, GetParam().completions);
}

INSTANTIATE_TEST_SUITE_P(Kill, TweenKill,
                         testing::Values(KillCase{"WithoutCompleting", false, 0.5f, 0},
                                         KillCase{"Completing", true, 3.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, KillTweensOfATargetLeavesOthersRunning) {
    auto* a = make("A");
    auto* b = make("B");
    float av = 0, bv = 0;
    int aDone = 0;
    // Two tweens share target a, so one call has to find both and report 2. Without the complete
    // flag neither callback runs.
    host::tweenFloat(0.0f, 1.0f, 1.0f, [&](float v) { av = v; }).setTarget(a).onComplete([&] { ++aDone; });
    host::tweenFloat(0.0f, 1.0f, 1.0f, [&](float v) { av = v; }).setTarget(a).onComplete([&] { ++aDone; });
    host::tweenFloat(0.0f, 1.0f, 1.0f, [&](float v) { bv = v; }).setTarget(b);
    frames(10);
    EXPECT_EQ(host::killTweensOf(a), 2);
    float aAt = av;
    // Seventy frames in all, enough for the tween of b to finish undisturbed.
    frames(60);
    EXPECT_EQ(av, aAt);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bv, 1.0f);
    // Ended tweens are no longer counted.
    EXPECT_EQ(host::killTweensOf(a), 0);
}

TEST_F(TweenTest, KillTweensOfWithCompleteWritesEndsAndCallsBack) {
    auto* a = make("A");
    host::tweenFloat(0.0f, 5.0f, 1.0f, [&](float v) { value = v; }).setTarget(a).onComplete([&] { ++completions; });
    frames(5);
    // With the flag set, the end value and the callback come within this call; no frame follows
    // before the checks.
    host::killTweensOf(a, true);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillAllWithoutCompleting) {
    linear(0.0f, 1.0f, 1.0f);
    host::delayedCall(0.2f, [&] { ++completions; });
    frames(1);
    // A pending delayed call counts like a tween, hence 2. It was due after 12 frames, so the 60
    // below would show it firing.
    EXPECT_EQ(host::killAllTweens(), 2);
    frames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(world().tweens().activeCount(), 0);
}

// Serves as a tween target that the setter writes into, so a tween outliving it would write to a
// destroyed component.
struct Gauge : host::Behaviour {
    float level = 0.0f;
};

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
    for (bool immediate : {true, false}) {
        auto* g = make("Gauge")->addComponent<Gauge>();
        completions = setterCalls = 0;
        host::Tween t = host::tweenFloat(0.0f, 1.0f, 1.0f,
                                         [this, g](float v) {
                                             g->level = v;
                                             ++setterCalls;
                                         })
                            .setTarget(g)
                            .onComplete([this] { ++completions; });
        frames(10);
        // One case destroys the whole object at once, the other only the component at the end of
        // the frame. The target is the component in both, so both must end the tween.
        if (immediate)
            world().destroyImmediate(&g->gameObject());
        else
            world().destroy(g);
        int calls = setterCalls;
        frames(60);
        EXPECT_EQ(setterCalls, calls + (immediate ? 0 : 1)) << immediate;  // deferred: this frame still runs
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(t.isActive());
        // Asking a tween that lost its target to complete must not bring the callback after all.
        t.kill(true);
        EXPECT_EQ(completions, 0);
    }
    // Losing a target is a normal end, so nothing is logged as an error.
    EXPECT_EQ(log().errors(), 0);
}

TEST_F(TweenTest, DelayedCallIgnoresTheTimeScaleUnlessTold) {
    // Game time stands still, so only a call that runs on real time can fire.
    world().time().timeScale = 0.0f;
    int realCalls = 0, gameCalls = 0, realAt = -1;
    host::delayedCall(0.5f, [&] {
        ++realCalls;
        realAt = world().time().frameCount;
    });
    // The last argument puts this call on game time, where its half second does not pass.
    host::delayedCall(
        0.5f, [&] { ++gameCalls; }, false);
    frames(120);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(realAt, 30);
    EXPECT_EQ(gameCalls, 0);
}

TEST_F(TweenTest, TweenStartedByACompletionRunsFromTheNextFrame) {
    // A pop-up: grow to 1.5, then settle back to 1.
    value = 0.2f;
    int second = 0;
    host::tweenFloat([this] { return value; }, [this](float v) { value = v; }, 1.5f, 0.25f)
        .setEase(Ease::OutBack)
        .onComplete([&] {
            // The end value is already written when the completion runs, so the second tween reads
            // 1.5 as its start.
            EXPECT_EQ(value, 1.5f);
            host::tweenFloat([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.25f).onComplete([&] {
                second = world().time().frameCount;
            });
        });
    frames(30);
    EXPECT_EQ(second, 30);  // 15 frames each; the second starts one frame after the first ends
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOtherTweensGoOn) {
    // This tween fails in its completion and the next one in its setter, and the third must still
    // reach its end.
    host::tweenFloat(0.0f, 1.0f, 0.1f, [](float) {}).onComplete([] { throw std::runtime_error("[Popup::hide] gone"); });
    host::tweenFloat(0.0f, 1.0f, 0.2f, [](float v) {
        if (v > 0.5f) throw std::runtime_error("[Gauge::set] bad");
    });
    linear(0.0f, 1.0f, 0.5f);
    frames(31);
    EXPECT_EQ(log().count(host::LogLevel::Error, "[Popup::hide] gone"), 1);
    // Several frames lie above 0.5, yet the message appears once: a throw from the setter ends
    // that tween.
    EXPECT_EQ(log().count(host::LogLevel::Error, "[Gauge::set] bad"), 1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(world().tweens().activeCount(), 0);
}

TEST_F(TweenTest, LongDurationsKeepTheirPrecision) {
    // An hour-long tween: no 16-bit millisecond limit, and it still ends exactly.
    host::Tween t = linear(0.0f, 100.0f, 3600.0f);
    // Steps of 0.25 s bring the hour down to 14400 steps, and 0.25 is exact in binary, so the
    // steps add up without rounding. The first 7200 make 1800 s, half of the way.
    world().setClock(std::make_unique<host::FixedStepClock>(0.25));
    // Keeps the limit on a single frame's time above the 0.25 s step, so that no step is
    // shortened.
    world().time().maximumDeltaTime = 1.0f;
    for (int i = 0; i < 7200; ++i) world().step();
    EXPECT_NEAR(value, 50.0f, 0.01f);
    for (int i = 0; i < 7200; ++i) world().step();
    EXPECT_EQ(value, 100.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, WithoutAWorldFactoriesGiveInertHandles) {
    // With the world gone there is nothing to run a tween. The factory still returns a handle that
    // takes chained calls, and even kill(true) writes no end value.
    _world.reset();
    host::Tween t = host::tweenFloat(0.0f, 1.0f, 1.0f, [this](float v) { value = v; });
    EXPECT_FALSE(t.isActive());
    t.setEase(Ease::OutBack).setLoops(-1).kill(true);
    EXPECT_EQ(value, 0.0f);
}

}  // namespace
