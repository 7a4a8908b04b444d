/*
 * Checks how a touch becomes a direction, an angle and a knob position, and when the joystick's
 * base moves, hides or gives way to the keyboard. Many tests call the pointer handlers directly
 * with made-up events, which isolates the arithmetic; others send touches through the input feed
 * and the event trigger, where a frame must run before the result shows. Tests call build() first,
 * since the joystick's sizes and distances come from the canvas and the follow ratio set there. On
 * the default screen canvas units equal pixels, so offsets can be compared with touch positions
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UIFixture.h"
#include "host/ui/EventTrigger.h"
#include "ui/VirtualJoystick.h"

namespace ui_test {

using namespace testing_support;
namespace {

using host::Vec2;

constexpr Vec2 kStart{300, 400};

class VirtualJoystickTest : public UIFixture {
protected:
    // A full-screen touch area with the joystick; `followRatio` sets how far the touch may run.
    void build(float followRatio = 100.0f) {
        // The references and the ratio are set before the batch ends and a frame runs, because the
        // measured distances depend on them. A ratio changed after build() is not covered by these
        // tests.
        world().beginBatch();
        host::GameObject* ui = canvasObject("Canvas");
        host::GameObject* area = stretched("Area", *ui);
        // Alpha 0 keeps the area invisible, yet it must still receive touches, as the tests
        // through the event trigger rely on it.
        area->addComponent<host::UIImage>()->setColor({1, 1, 1, 0});
        auto* trigger = area->addComponent<host::EventTrigger>();
        ring = image("Ring", area->transform(), {}, {10, 10});
        knob = image("Knob", *ring, {}, {10, 10});
        joystick = area->addComponent<VirtualJoystick>();
        joystick->parent = trigger;
        joystick->canvasScaler = ui->getComponent<host::CanvasScaler>();
        joystick->joystick = ring;
        joystick->joystickInside = knob;
        joystick->followDistanceScreenRatio = followRatio;
        world().endBatch();
        frames(1);  // the joystick measures itself before its first frame
    }
    // Makes an event for calling a handler directly, with no frame in between. The id stands for
    // the finger, and a drag counts when it matches the finger that started.
    static host::PointerEventData at(Vec2 p, int id = 0) {
        host::PointerEventData d;
        d.pointerId = id;
        d.position = p;
        return d;
    }
    // Relative to the ring and in canvas units, unlike base(), which gives a world position in
    // screen pixels. On a half-size screen an offset of 30 here is 15 pixels.
    Vec2 knobOffset() const {
        host::Vec3 p = knob->transform().localPosition();
        return {p.x, p.y};
    }
    Vec2 base() const {
        host::Vec3 p = ring->transform().position();
        return {p.x, p.y};
    }

    VirtualJoystick* joystick = nullptr;
    host::UIImage* ring = nullptr;
    host::UIImage* knob = nullptr;
};

TEST_F(VirtualJoystickTest, SizesFollowTheReferenceResolution) {
    build();
    // The values build on each other in size: 216 is a fifth of the 1080 reference width, the knob
    // is half of that, the dead zone a tenth, and the knob's reach of 54 is half its own size.
    EXPECT_FLOAT_EQ(joystick->joystickSize, 216.0f);
    EXPECT_FLOAT_EQ(joystick->insideSize, 108.0f);
    EXPECT_FLOAT_EQ(joystick->deadZoneSize, 21.6f);
    EXPECT_FLOAT_EQ(joystick->insideMaxDistance, 54.0f);
    // The default ratio of 100 times 1080 puts the follow distance far outside the screen, so the
    // base stays put unless a test passes a smaller ratio.
    EXPECT_FLOAT_EQ(joystick->maxDistance, 108000.0f);
    EXPECT_EQ(ring->rectTransform().rect().size(), (Vec2{216, 216}));
    EXPECT_EQ(knob->rectTransform().rect().size(), (Vec2{108, 108}));
    EXPECT_FALSE(ring->gameObject().activeSelf());
    EXPECT_FALSE(knob->gameObject().activeSelf());
    EXPECT_EQ(joystick->state, VirtualJoystickState::INACTIVE);
}

TEST_F(VirtualJoystickTest, DragsSetStateDirectionAngleAndKnobByDistance) {
    struct Case {
        Vec2 offset;
        VirtualJoystickState state;
        Vec2 knob;
        float angle;
    };
    // The rows sit around the two limits: 21 is just inside the dead zone of 21.6, 54 is exactly
    // the knob's reach, and 100 is beyond it. For (-60, 80) the length is 100 and the unit vector
    // (-0.6, 0.8), so the knob stops at 54 times that, (-32.4, 43.2). The last row lies a hair
    // below the negative x axis, where the angle becomes -180 and not 180.
    const Case cases[] = {
        {{10, 0}, VirtualJoystickState::DEAD_ZONE, {10, 0}, 0.0f},
        {{0, -21}, VirtualJoystickState::DEAD_ZONE, {0, -21}, -90.0f},
        {{30, 0}, VirtualJoystickState::ACTIVE, {30, 0}, 0.0f},
        {{0, 54}, VirtualJoystickState::ACTIVE, {0, 54}, 90.0f},
        {{100, 0}, VirtualJoystickState::ACTIVE, {54, 0}, 0.0f},
        {{-60, 80}, VirtualJoystickState::ACTIVE, {-32.4f, 43.2f}, 126.8699f},
        {{-100, -0.0001f}, VirtualJoystickState::ACTIVE, {-54, 0}, -180.0f},
    };
    build();
    for (const Case& k : cases) {
        joystick->onPointerDown(at(kStart));
        EXPECT_EQ(joystick->state, VirtualJoystickState::DEAD_ZONE);
        EXPECT_EQ(base(), kStart);
        joystick->onPointerMove(at(kStart + k.offset));
        const Vec2 unit = k.offset.normalized();
        EXPECT_EQ(joystick->state, k.state) << k.offset.x << "," << k.offset.y;
        // The direction has length 1 even inside the dead zone; the state, not the vector's
        // length, tells whether the drag counts.
        EXPECT_NEAR(joystick->direction.x, unit.x, 1e-5f);
        EXPECT_NEAR(joystick->direction.y, unit.y, 1e-5f);
        EXPECT_NEAR(knobOffset().x, k.knob.x, 1e-3f);
        EXPECT_NEAR(knobOffset().y, k.knob.y, 1e-3f);
        EXPECT_NEAR(joystick->angle, k.angle, 1e-3f);
        EXPECT_EQ(base(), kStart) << "the base stays within the follow distance";
        // Ends the touch, so that the next row presses on an idle joystick.
        joystick->onPointerUp(at(kStart + k.offset));
    }
}

TEST_F(VirtualJoystickTest, ReleaseClearsDirectionHidesThePartsAndKeepsTheAngle) {
    build();
    joystick->onPointerDown(at(kStart));
    EXPECT_TRUE(ring->gameObject().activeSelf());
    EXPECT_TRUE(knob->gameObject().activeSelf());
    joystick->onPointerMove(at(kStart + Vec2{0, 40}));
    joystick->onPointerUp(at(kStart + Vec2{0, 40}));
    EXPECT_EQ(joystick->state, VirtualJoystickState::INACTIVE);
    EXPECT_EQ(joystick->direction, (Vec2{0, 0}));
    // -1 means that no finger holds the joystick.
    EXPECT_EQ(joystick->startId, -1);
    EXPECT_FLOAT_EQ(joystick->angle, 90.0f);
    EXPECT_FALSE(ring->gameObject().activeSelf());
    // A drag after the release changes nothing.
    joystick->onPointerMove(at(kStart + Vec2{40, 0}, -1));
    // The drag above carries id -1, the same value as the cleared startId, so comparing ids would
    // let it through. The inactive state has to reject it.
    EXPECT_EQ(joystick->state, VirtualJoystickState::INACTIVE);

    joystick->onPointerDown(at(kStart, 3));
    joystick->onPointerMove(at(kStart + Vec2{40, 0}, 3));
    // Takes no event, so it ends the touch of whichever finger holds the joystick, here finger 3.
    joystick->forcePointerUp();
    EXPECT_EQ(joystick->state, VirtualJoystickState::INACTIVE);
    EXPECT_EQ(joystick->direction, (Vec2{0, 0}));
}

TEST_F(VirtualJoystickTest, ADragOfAnotherFingerIsIgnored) {
    build();
    joystick->onPointerDown(at(kStart, 0));
    joystick->onPointerMove(at(kStart + Vec2{40, 0}, 0));
    joystick->onPointerMove(at(kStart + Vec2{0, -40}, 1));
    // Had finger 1 been accepted, the direction would be (0, -1) and the knob would have moved
    // down.
    EXPECT_NEAR(joystick->direction.x, 1.0f, 1e-6f);
    EXPECT_NEAR(knobOffset().x, 40.0f, 1e-4f);
}

TEST_F(VirtualJoystickTest, TheBaseFollowsATouchBeyondTheFollowDistance) {
    build(150.0f / 1080.0f);
    ASSERT_NEAR(joystick->maxDistance, 150.0f, 1e-3f);
    joystick->onPointerDown(at(kStart));
    joystick->onPointerMove(at(kStart + Vec2{120, 160}));  // 200 units away
    const Vec2 moved = base() - kStart;
    // The touch is 200 units away and 150 are allowed, so the base moves the remaining 50 along
    // (0.6, 0.8), which is (30, 40). The touch is then exactly 150 from the new base.
    EXPECT_NEAR(moved.x, 30.0f, 1e-3f);
    EXPECT_NEAR(moved.y, 40.0f, 1e-3f);
    EXPECT_NEAR(joystick->startPosition.x, kStart.x + 30.0f, 1e-3f);
    EXPECT_NEAR(knobOffset().magnitude(), 54.0f, 1e-3f);
    EXPECT_EQ(joystick->state, VirtualJoystickState::ACTIVE);
}

TEST_F(VirtualJoystickTest, OnASmallerScreenDistancesAreMeasuredInCanvasUnits) {
    setScreen(540, 960);  // half the reference: one canvas unit is half a pixel
    build();
    joystick->onPointerDown(at({150, 200}));
    joystick->onPointerMove(at({150 + 15, 200}));  // 30 units
    // 15 pixels are 30 canvas units at this scale, beyond the dead zone of 21.6. Measured in raw
    // pixels, the same drag would still be inside it.
    EXPECT_EQ(joystick->state, VirtualJoystickState::ACTIVE);
    EXPECT_NEAR(knobOffset().x, 30.0f, 1e-4f);
    EXPECT_NEAR(knob->transform().position().x - ring->transform().position().x, 15.0f, 1e-3f)
        << "the knob sits under the finger";
}

TEST_F(VirtualJoystickTest, DirectionSteersOutsideTheDeadZoneAndFallsBackToTheKeys) {
    build();
    // The key stays down until after the joystick is hidden, so the checks below show the touch
    // overriding a held key.
    feed().keyDown("D");
    frames(1);
    EXPECT_EQ(joystick->Direction(), (Vec2{1, 0})) << "keys steer while nothing touches";
    joystick->onPointerDown(at(kStart));
    joystick->onPointerMove(at(kStart + Vec2{0, 10}));
    // The direction field already points up here, but Direction() gives zero, and it does not fall
    // back to the held key while a finger is down.
    EXPECT_EQ(joystick->Direction(), (Vec2{0, 0})) << "a touch in the dead zone holds still";
    joystick->onPointerMove(at(kStart + Vec2{0, 50}));
    EXPECT_EQ(joystick->Direction(), (Vec2{0, 1}));
    // Hidden when the player loses control: a touch that never ends must not steer later.
    joystick->gameObject().setActive(false);
    EXPECT_EQ(joystick->state, VirtualJoystickState::INACTIVE);
    // The key is released before the joystick returns; otherwise the fallback would give (1, 0)
    // and hide whether the old touch had been forgotten.
    feed().keyUp("D");
    frames(1);
    joystick->gameObject().setActive(true);
    EXPECT_EQ(joystick->Direction(), (Vec2{0, 0}));
}

TEST_F(VirtualJoystickTest, TouchesOnTheAreaDriveItThroughTheEventTrigger) {
    build();
    touchDown(0, kStart);
    frames(1);
    EXPECT_EQ(joystick->state, VirtualJoystickState::DEAD_ZONE);
    EXPECT_EQ(base(), kStart);
    touchMove(0, kStart + Vec2{-80, 0});
    frames(1);
    EXPECT_EQ(joystick->state, VirtualJoystickState::ACTIVE);
    EXPECT_EQ(joystick->Direction(), (Vec2{-1, 0}));
    // With y exactly 0 the angle to the left is +180, while the slightly negative y in the table
    // of drags gives -180. Code that compares angles must accept both.
    EXPECT_NEAR(joystick->angle, 180.0f, 1e-3f);
    touchUp(0, kStart + Vec2{-80, 0});
    frames(1);
    EXPECT_EQ(joystick->state, VirtualJoystickState::INACTIVE);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// A second finger that taps, rests or lifts while the first one steers: the first keeps steering.
struct SecondFingerCase {
    // The name becomes part of the test's name; the flags choose which steps the second finger
    // takes.
    const char* name;
    bool down, move, up;
};

class SecondFingerTest : public VirtualJoystickTest, public testing::WithParamInterface<SecondFingerCase> {};

TEST_P(SecondFingerTest, LeavesTheSteeringFingerInControl) {
    const SecondFingerCase& k = GetParam();
    build();
    touchDown(0, kStart);
    frames(1);
    touchMove(0, kStart + Vec2{80, 0});
    frames(1);
    const Vec2 second{700, 1500};
    // The frames run whether or not a step is taken, so the cases have the same length.
    if (k.down) touchDown(1, second);
    frames(1);
    if (k.move) touchMove(1, second + Vec2{0, -200});
    frames(1);
    // In LiftOnly this is a release without a press before it, which must not end the first
    // finger's touch.
    if (k.up) touchUp(1, second);
    frames(1);
    EXPECT_EQ(joystick->state, VirtualJoystickState::ACTIVE);
    EXPECT_EQ(joystick->Direction(), (Vec2{1, 0}));
    EXPECT_EQ(base(), kStart) << "the base stays under the first finger";
    EXPECT_TRUE(ring->gameObject().activeSelf());
    touchMove(0, kStart + Vec2{0, 80});
    frames(1);
    EXPECT_EQ(joystick->Direction(), (Vec2{0, 1})) << "the first finger still steers";
    // In the Hold case the second finger is still down here. It does not take over when the first
    // one lifts: the joystick goes inactive.
    touchUp(0, kStart + Vec2{0, 80});
    frames(1);
    EXPECT_EQ(joystick->state, VirtualJoystickState::INACTIVE) << "and its release ends it";
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondFingerTest,
                         testing::Values(SecondFingerCase{"Tap", true, false, true},
                                         SecondFingerCase{"Hold", true, false, false},
                                         SecondFingerCase{"Drag", true, true, true},
                                         SecondFingerCase{"LiftOnly", false, false, true}),
                         [](const testing::TestParamInfo<SecondFingerCase>& i) { return std::string(i.param.name); });

TEST_F(VirtualJoystickTest, AfterTheFirstFingerLiftsTheNextTouchStartsAgain) {
    build();
    joystick->onPointerDown(at(kStart, 0));
    // A press while another finger holds the joystick is ignored, so startId stays 0.
    joystick->onPointerDown(at({700, 700}, 1));
    EXPECT_EQ(joystick->startId, 0);
    joystick->onPointerUp(at(kStart, 0));
    // The same press is accepted now that the joystick is free, and the base jumps to the new
    // touch.
    joystick->onPointerDown(at({700, 700}, 1));
    EXPECT_EQ(joystick->startId, 1);
    EXPECT_EQ(base(), (Vec2{700, 700}));
}

}  // namespace
}  // namespace ui_test
