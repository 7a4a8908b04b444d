/*
 * Checks two touch hints, one that is shown and hidden on request and one that is on screen from
 * the start, by stepping a headless world and reading alpha, active state and hand position. Each
 * fixture builds a canvas with a hint and a hand inside one batch, and the tests then advance time
 * by frames or seconds. The expected hand positions are computed from the world's own clock, so
 * they hold whatever time set-up has used. Fades are checked shortly before and after they should
 * end, so changed durations or frame counts can break several tests together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UIFixture.h"
#include "host/tween/Ease.h"
#include "host/ui/CanvasGroup.h"
#include "ui/JoystickTutorial.h"
#include "ui/UITutorial.h"

namespace ui_test {

using namespace testing_support;
namespace {

class JoystickTutorialTest : public UIFixture {
protected:
    JoystickTutorialTest() {
        world().beginBatch();
        host::GameObject* ui = canvasObject("Canvas");
        host::GameObject* hint = rect("Hint", *ui, {400, 200});
        group = hint->addComponent<host::CanvasGroup>();
        hand = &host::RectTransform::of(*rect("Hand", *hint, {50, 50}));
        tutorial = hint->addComponent<JoystickTutorial>();
        tutorial->background = &host::RectTransform::of(*hint);
        tutorial->hand = hand;
        tutorial->canvasGroup = group;
        tutorial->minShowDuration = 0.5f;
        tutorial->handSpeed = 2.0f;
        tutorial->handMovementArea = 1.0f;
        world().endBatch();
    }
    bool shown() const { return tutorial->gameObject().activeSelf(); }

    JoystickTutorial* tutorial = nullptr;
    host::CanvasGroup* group = nullptr;
    host::RectTransform* hand = nullptr;
};

// Being active and being armed are separate: show() activates the object at once with alpha 0, but
// the state stays CLOSED until the fade-in ends, somewhere between 0.3 and 0.4 seconds.
TEST_F(JoystickTutorialTest, StartsClosedAndShowFadesInBeforeItArms) {
    EXPECT_FALSE(shown());
    EXPECT_EQ(tutorial->state, JoystickTutorialState::CLOSED);
    tutorial->show();
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    runFor(0.3);
    EXPECT_EQ(tutorial->state, JoystickTutorialState::CLOSED);
    runFor(0.1);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(tutorial->state, JoystickTutorialState::ACTIVE);
}

TEST_F(JoystickTutorialTest, TheHandTracesAFigureEightOverTheBackground) {
    tutorial->show();
    for (int i = 0; i < 30; ++i) {
        frames(1);
        const float t = float(world().time().time);
        host::Vec3 p = hand->transform().localPosition();
        // The swing is half the 400 x 200 background, and y runs at twice the rate of x, which
        // makes the eight. At t = pi/8 the hand is at x = 200 * sin(pi/4), about 141.4, and y =
        // 100 * sin(pi/2) = 100.
        ASSERT_NEAR(p.x, 200.0f * std::sin(t * 2.0f), 1e-3f);
        ASSERT_NEAR(p.y, 100.0f * std::sin(4.0f * t), 1e-3f);
    }
}

TEST_F(JoystickTutorialTest, AHeldTouchClosesItOnlyAfterTheMinimumShowTime) {
    tutorial->show();
    runFor(0.4);
    ASSERT_EQ(tutorial->state, JoystickTutorialState::ACTIVE);
    // The finger stays down across both waits below, so the same touch is first too early and
    // later closes the hint without a new press.
    touchDown(0, {100, 100});
    runFor(0.4);  // armed for 0.4 of its 0.5 s
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    runFor(0.2);
    EXPECT_LT(group->alpha(), 1.0f);
    EXPECT_EQ(tutorial->state, JoystickTutorialState::ACTIVE) << "stays ACTIVE while it fades out";
    // Lifting the finger during the fade does not bring the hint back.
    touchUp(0, {100, 100});
    runFor(0.4);
    EXPECT_FALSE(shown());
    EXPECT_EQ(tutorial->state, JoystickTutorialState::CLOSED);
}

TEST_F(JoystickTutorialTest, HideRightAfterShowFadesOutFromTheCurrentAlpha) {
    tutorial->show();
    runFor(0.2);
    const float reached = group->alpha();
    ASSERT_GT(reached, 0.0f);
    tutorial->hide();
    // One frame is enough to tell: a fade-in still running would have raised alpha above the value
    // reached.
    frames(1);
    EXPECT_LT(group->alpha(), reached) << "the fade-in was stopped";
    runFor(0.35);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(shown());
    EXPECT_EQ(tutorial->state, JoystickTutorialState::CLOSED) << "the fade-in never completed";
}

// The fixture's hint is hidden once its set-up is done. Here the first activation happens inside
// show(), so that initial hiding must not undo the call. Hand and background are not assigned, and
// showing has to work without them.
TEST_F(UIFixture, AJoystickTutorialFirstActivatedByShowStaysShown) {
    world().beginBatch();
    host::GameObject* hint = rect("Hint", *canvasObject("Canvas"), {400, 200});
    hint->setActive(false);  // authored inactive: its creation hook has not run yet
    auto* group = hint->addComponent<host::CanvasGroup>();
    auto* tutorial = hint->addComponent<JoystickTutorial>();
    tutorial->canvasGroup = group;
    world().endBatch();
    tutorial->show();
    EXPECT_TRUE(hint->activeSelf());
    runFor(0.4);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_EQ(tutorial->state, JoystickTutorialState::ACTIVE);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

class UITutorialTest : public UIFixture {
protected:
    UITutorialTest() {
        world().beginBatch();
        host::GameObject* ui = canvasObject("Canvas");
        host::GameObject* hint = rect("Hint", *ui, {500, 300});
        group = hint->addComponent<host::CanvasGroup>();
        hand = &host::RectTransform::of(*rect("Hand", *hint, {50, 50}, {20, -30}));
        tutorial = hint->addComponent<UITutorial>();
        // setField compares types exactly, so the values are wrapped in host::Ref to match the
        // declared fields; a plain pointer would fail its assertion.
        setField(*tutorial, "_canvasGroup", host::Ref<host::CanvasGroup>(group));
        setField(*tutorial, "_handImage", host::Ref<host::RectTransform>(hand));
        setField(*tutorial, "_disableByTouch", true);
        world().endBatch();
        frames(1);
    }

    UITutorial* tutorial = nullptr;
    host::CanvasGroup* group = nullptr;
    host::RectTransform* hand = nullptr;
};

TEST_F(UITutorialTest, TheHandSwingsAroundWhereItStarted) {
    for (int i = 0; i < 20; ++i) {
        frames(1);
        const float t = float(world().time().time);
        host::Vec3 p = hand->transform().localPosition();
        // The hand swings by 0.4 of the hint's 500 units, 200 to each side of its starting x of
        // 20, so it moves between -180 and 220 while y stays at -30.
        ASSERT_NEAR(p.x, 20.0f + std::sin(t * 2.0f) * 500.0f * 0.4f, 1e-3f);
        ASSERT_FLOAT_EQ(p.y, -30.0f);
    }
}

TEST_F(UITutorialTest, TheFirstTapFadesItOutAlongOutCircAndLaterTapsAreIgnored) {
    tap({50, 50});  // down in frame 1, up in frame 2
    EXPECT_TRUE(tutorial->touched());
    // A quarter of a second after the press OutCirc has taken away about 87% (OutQuad: 75%).
    frames(13);
    // Halfway through, OutCirc has covered sqrt(1 - 0.5 * 0.5), about 0.866, which leaves alpha
    // near 0.13. OutQuad would leave 0.25 and fail the upper bound.
    EXPECT_LT(group->alpha(), 0.2f);
    EXPECT_GT(group->alpha(), 0.05f);
    // This tap lands while the fade is still running.
    tap({60, 60});
    runFor(0.5);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(tutorial->isAvailable());
    const host::Vec3 stopped = hand->transform().localPosition();
    runFor(0.2);
    EXPECT_EQ(hand->transform().localPosition(), stopped) << "the hand stops once the hint is gone";
    // The re-arm check looks for the no-key key, which no device presses: the hint stays gone.
    feed().keyDown("");
    feed().keyDown("Space");
    frames(2);
    EXPECT_FALSE(tutorial->isAvailable());
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

}  // namespace
}  // namespace ui_test
