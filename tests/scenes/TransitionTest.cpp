// Transitions and the transition agent: the fake loading's steps, the bar's fill rule, real
// progress, the base transition's errors, and timed fades and pauses.
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneFixture.h"
#include "core/Dispatcher.h"
#include "core/VantorError.h"
#include "host/context/EngineContext.h"
#include "host/ui/UIImage.h"
#include "scenes/DefaultTransition.h"
#include "scenes/FakeLoading.h"

namespace {

using Vantor::FakeLoading;

// Checks the loading bar from its source upwards. FakeLoading is tested alone first: it draws its
// random steps from the engine context in scope, so a seeded context has to be opened before it is
// used. The agent is then tested in a loaded world, where cover() starts a transition, frames and
// progress events move the bar, and transitionOut() hides it again. The remaining tests deal with
// timed fades and with a transition that overrides nothing.
TEST(FakeLoadingTest, StepsFollowTheRatioBandsUnderAFixedSeed) {
    host::EngineContext context(42);
    host::EngineContext::Scope scope(context);
    FakeLoading fake(0.0f);
    std::vector<float> steps;
    // Running to 1.2 takes the ratio through both step sizes and past one, where it keeps growing.
    while (fake.currentRatio() < 1.2f) {
        float before = fake.currentRatio();
        float after = fake.getFakePercentage();
        float step = after - before;
        steps.push_back(step);
        // The ratio before the step picks the band. From 0.45 a step of 0.1 to 0.15 lands between
        // 0.55 and 0.6, and from there on steps are 0.01 to 0.03.
        if (before <= 0.5f) {
            // The step is a difference of two floats, so the limits allow for rounding.
            EXPECT_GE(step, 0.1f - 1e-6f);
            EXPECT_LE(step, 0.15f + 1e-6f);
        } else {
            EXPECT_GE(step, 0.01f - 1e-6f);
            EXPECT_LE(step, 0.03f + 1e-6f);
        }
    }
    // The same seed gives the same steps.
    host::EngineContext again(42);
    // The inner scope takes over until the test ends, so the replay draws from a fresh generator
    // and not from where the first loop left off.
    host::EngineContext::Scope scope2(again);
    FakeLoading replay(0.0f);
    for (float step : steps) {
        // Read first, because getFakePercentage() moves the ratio.
        float before = replay.currentRatio();
        EXPECT_FLOAT_EQ(replay.getFakePercentage() - before, step);
    }
}

TEST(FakeLoadingTest, PausesOnlyPastFourFifths) {
    host::EngineContext context(7);
    host::EngineContext::Scope scope(context);
    struct Case {
        float ratio;
        bool pauses;
    };
    // The limit itself does not pause: 0.8 is still free, 0.81 waits.
    for (Case c : {Case{0.0f, false}, Case{0.5f, false}, Case{0.8f, false}, Case{0.81f, true}, Case{1.3f, true}}) {
        SCOPED_TRACE(c.ratio);
        FakeLoading fake(c.ratio);
        // The first call is ready at any ratio; it records the time and, past the limit, sets the
        // wait for the next call.
        EXPECT_TRUE(fake.isReady(10.0f));
        EXPECT_EQ(fake._lastTime, 10.0f);
        if (!c.pauses) {
            EXPECT_EQ(fake._waitForSec, 0.0f);
            EXPECT_TRUE(fake.isReady(10.0f));
        } else {
            EXPECT_GE(fake._waitForSec, 0.016f);
            EXPECT_LE(fake._waitForSec, 0.05f);
            // The wait is random, but 0.015 is below its shortest value and 0.05 is its longest,
            // so both answers are certain whatever was drawn.
            EXPECT_FALSE(fake.isReady(10.0f + 0.015f));
            EXPECT_EQ(fake._lastTime, 10.0f) << "not ready changes nothing";
            EXPECT_TRUE(fake.isReady(10.0f + 0.05f));
        }
    }
}

class TransitionAgentTest : public SceneFixture {
protected:
    // Covers the screen with the default transition, which calls back before transitionIn()
    // returns, so the agent comes back already covered and with an empty bar.
    Vantor::TransitionAgent& cover() {
        Vantor::TransitionAgent* a = agent();
        a->transitionIn(Vantor::DefaultTransition::defaultTransition(), [this] { ++covered; });
        return *a;
    }
    // Dispatches synchronously and then reads the same event object, so `seen` receives whatever
    // the agent wrote into it.
    void sendProgress(float value, float* seen = nullptr) {
        Vantor::Event<float> e("SceneLoadingProgress", value);
        Vantor::Dispatcher::instance()->dispatch<float>(nullptr, e, false);
        if (seen) *seen = e.data();
    }
    int covered = 0;
};

TEST_F(TransitionAgentTest, HiddenUntilCovered) {
    Vantor::TransitionAgent* a = agent();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->transitionImage()->enabled());
    EXPECT_FALSE(a->loadingBar()->enabled());
    log().clear();
    sendProgress(0.3f);
    EXPECT_TRUE(sceneLines().empty()) << "progress while hidden is ignored without a line";
}

TEST_F(TransitionAgentTest, FillNeverFallsAndNeverPassesOne) {
    Vantor::TransitionAgent& a = cover();
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(a.transitionImage()->color().a, 1.0f);
    EXPECT_EQ(a.loadingBar()->fillAmount(), 0.0f);
    float previous = 0.0f;
    bool pastOne = false;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        float fill = a.loadingBar()->fillAmount();
        // The bar takes the larger of its last fill and the ratio, capped at one: after 0.98, a
        // ratio of 1.01 gives 1.
        EXPECT_FLOAT_EQ(fill, std::min(1.0f, std::max(previous, a.fakeLoading().currentRatio())));
        EXPECT_GE(fill, previous);
        previous = fill;
        pastOne = pastOne || a.fakeLoading().currentRatio() > 1.0f;
    }
    EXPECT_TRUE(pastOne) << "the ratio itself is not capped";
    EXPECT_EQ(previous, 1.0f);
}

TEST_F(TransitionAgentTest, RealProgressRaisesTheBar) {
    struct Case {
        float sent;
        float seen;  // the event's data after the agent
        float fill;
    };
    // Progress from one half upwards counts as complete: 0.49 passes unchanged, while 0.5 becomes
    // 1 both in the bar and in the event that later listeners would see.
    const Case cases[] = {{0.49f, 0.49f, 0.49f}, {0.5f, 1.0f, 1.0f}, {0.7f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        // Covering afresh empties the bar. Without it the last case could not read 0 after a case
        // that filled it.
        Vantor::TransitionAgent& a = cover();
        float seen = -1;
        sendProgress(c.sent, &seen);
        EXPECT_EQ(seen, c.seen);
        EXPECT_FLOAT_EQ(a.loadingBar()->fillAmount(), c.fill);
        a.transitionOut(Vantor::DefaultTransition::defaultTransition(), nullptr);
    }
    // A value below the fake ratio leaves the bar alone.
    Vantor::TransitionAgent& a = cover();
    frames(3);
    float fill = a.loadingBar()->fillAmount();
    // Makes sure the bar is already past the value sent next, or the check after it would prove
    // nothing.
    ASSERT_GT(fill, 0.2f);
    sendProgress(0.2f);
    EXPECT_EQ(a.loadingBar()->fillAmount(), fill);
}

TEST_F(TransitionAgentTest, TransitionOutHidesEverything) {
    Vantor::TransitionAgent& a = cover();
    int uncovered = 0;
    a.transitionOut(Vantor::DefaultTransition::defaultTransition(), [&] { ++uncovered; });
    EXPECT_EQ(uncovered, 1);
    EXPECT_FALSE(a.transitionImage()->enabled());
    EXPECT_FALSE(a.loadingBar()->enabled());
    EXPECT_EQ(a.transitionImage()->color().a, 0.0f);
}

TEST_F(TransitionAgentTest, TimedFadeAndPauseCallBackOnceAtTheEnd) {
    auto transition = std::make_shared<Vantor::DefaultTransition>();
    // The fade ends at 0.5 s and the pause at 1.5 s. The runs below stop at 0.45, 0.55, 1.45 and
    // 1.55 s, just before and after each end.
    transition->setTransitionInDuration(0.5f);
    transition->setWaitForSecAfterTransitionIn(1.0f);
    int calls = 0;
    agent()->transitionIn(transition, [&] { ++calls; });
    runFor(0.45);
    EXPECT_EQ(calls, 0);
    EXPECT_LT(agent()->transitionImage()->color().a, 1.0f);
    runFor(0.1);
    EXPECT_EQ(agent()->transitionImage()->color().a, 1.0f);
    runFor(0.9);
    EXPECT_EQ(calls, 0) << "the pause after covering";
    runFor(0.1);
    EXPECT_EQ(calls, 1);
    // A further second shows that the callback is not repeated.
    runFor(1.0);
    EXPECT_EQ(calls, 1);
}

// Overrides nothing, so calls reach the base class. The four values differ so that a getter
// returning the wrong one is noticed.
class BareTransition : public Vantor::SceneTransition {
public:
    BareTransition() : SceneTransition(1, 2, 3, 4) {}
};

TEST_F(TransitionAgentTest, BaseTransitionOperationsFailWithTheirNames) {
    BareTransition t;
    EXPECT_EQ(t.transitionInDuration(), 1);
    EXPECT_EQ(t.waitForSecAfterTransitionOut(), 4);
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    host::UIImage* image = agent()->transitionImage();
    const Case cases[] = {
        {[&] { t.onTransitionIn(*image, nullptr); },
         "[SceneTransition::onTransitionIn] This method must be overrided by the subclass."},
        {[&] { t.onTransitionOut(*image, nullptr); },
         "[SceneTransition::onTransitionOut] This method must be overrided by the subclass."},
        {[&] { (void)t.showLoadingBar(); },
         "[SceneTransition::showLoadingBar] This method must be overrided by the subclass."},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Records the failure without leaving the loop, so one missing error does not hide the
            // others.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Vantor::VantorError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
