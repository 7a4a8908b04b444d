// The input state: per-frame edges, the primary pointer from mouse and touches, named axes, the
// idle state without an input system, and the screen facts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputWorld.h"
#include "host/scene/World.h"

namespace {

using host::Input;
using host::TouchPhase;
using host::Vec2;

// Checks the input state a world shows its scripts, by driving frames by hand and reading it in
// between. Events go in through `feed()`, `frames()` advances the world, and `input()` reads the
// result. An event posted between frames shows only once the next frame has begun, so the tests
// read after stepping. Press and release edges last for one frame, while held keys, buttons and
// fingers stay until something releases them. The later tests look at which world's state is
// current, at the screen, and at close requests.
class InputState : public testing_support::InputWorld {};

TEST_F(InputState, EventsBetweenFramesShowInTheNextFrameAndTheirEdgesLastOneFrame) {
    frames(1);
    feed().keyDown("W");
    EXPECT_FALSE(input().keyHeld("W")) << "applied before its frame began";
    frames(1);
    EXPECT_TRUE(input().keyDown("W"));
    EXPECT_TRUE(input().keyHeld("W"));
    frames(1);
    EXPECT_FALSE(input().keyDown("W"));
    EXPECT_TRUE(input().keyHeld("W"));
    feed().keyUp("W");
    frames(1);
    EXPECT_TRUE(input().keyUp("W"));
    EXPECT_FALSE(input().keyHeld("W"));
    frames(1);
    EXPECT_FALSE(input().keyUp("W"));
}

// The two events cancel out for the held state but not for the edges, so a click shorter than a
// frame still reaches code that polls `pointerDown`.
TEST_F(InputState, PressAndReleaseWithinOneFrameReportBothEdges) {
    feed().mouseButton(0, true);
    feed().mouseButton(0, false);
    frames(1);
    EXPECT_TRUE(input().pointerDown());
    EXPECT_TRUE(input().pointerUp());
    EXPECT_FALSE(input().pointerHeld());
    frames(1);
    EXPECT_FALSE(input().pointerDown());
    EXPECT_FALSE(input().pointerUp());
}

// Posts a key press from its update hook and records what it reads in update and lateUpdate.
class PressInUpdate : public host::Behaviour {
public:
    // Set by the test after `addComponent`. It must point to a feed before the first frame,
    // because `update` uses it unchecked.
    host::InputFeed* feed = nullptr;
    // Two entries per frame in call order, the update reading and then the late one.
    std::vector<std::string> seen;

protected:
    void update() override {
        const Input& in = Input::current();
        seen.push_back(std::string("update:") + (in.keyDown("Space") ? "down" : "-"));
        // The size is 1 only in the first update, just after its own entry. In the second frame it
        // is already 3 here, so the key is posted once.
        if (seen.size() == 1) feed->keyDown("Space");
    }
    void lateUpdate() override {
        seen.push_back(std::string("late:") + (Input::current().keyDown("Space") ? "down" : "-"));
    }
};

// In frame 1 `update` reads before it posts, so it records "-", and `lateUpdate` of the same frame
// already sees the press. The start of frame 2 clears the edge, giving "-" twice, but the key
// stays held because nothing released it.
TEST_F(InputState, EventsPostedInsideAFrameApplyAtOnceUntilTheNextFrameBegins) {
    auto* b = make("Presser")->addComponent<PressInUpdate>();
    b->feed = &feed();
    frames(2);
    EXPECT_EQ(b->seen, (std::vector<std::string>{"update:-", "late:down", "update:-", "late:-"}));
    EXPECT_TRUE(input().keyHeld("Space"));
}

TEST_F(InputState, PrimaryPointerFollowsTheLeftMouseButtonOnly) {
    feed().mouseMoved({100, 200});
    feed().mouseButton(1, true);
    frames(1);
    EXPECT_FALSE(input().pointerHeld());
    EXPECT_TRUE(input().mouseButtonHeld(1));
    feed().mouseButton(0, true);
    frames(1);
    EXPECT_TRUE(input().pointerDown());
    feed().mouseMoved({110, 190});
    frames(1);
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_EQ(input().pointerPosition(), Vec2(110, 190));
    // The delta is the new position minus the old one: 110 - 100 = 10 and 190 - 200 = -10.
    EXPECT_EQ(input().mouseDelta(), Vec2(10, -10));
    feed().mouseButton(0, false);
    frames(1);
    EXPECT_TRUE(input().pointerUp());
}

// The fingers act as one pointer. Its press edge comes with the first finger, its release edge
// with the last, and its position is taken from the finger that leads.
TEST_F(InputState, PrimaryPointerIsHeldFromTheFirstFingerDownToTheLastFingerUp) {
    feed().touchDown(1, {10, 10});
    frames(1);
    EXPECT_TRUE(input().pointerDown());
    EXPECT_EQ(input().pointerPosition(), Vec2(10, 10));

    feed().touchDown(2, {50, 50});
    frames(1);
    EXPECT_FALSE(input().pointerDown()) << "a second finger is not a new press";
    EXPECT_EQ(input().touchCount(), 2);
    // Finger 1 had no event in this frame, so it turns from Began to Stationary. It keeps index 0,
    // and the new finger goes behind it.
    EXPECT_EQ(input().getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input().getTouch(1).phase, TouchPhase::Began);

    feed().touchUp(1, {12, 10});
    frames(1);
    EXPECT_FALSE(input().pointerUp()) << "one finger is still down";
    EXPECT_TRUE(input().pointerHeld());
    // A lifted finger stays in the list for the frame in which it ended, so index 0 is still
    // finger 1 here. It drops out in the next frame, and finger 2 moves up to lead.
    EXPECT_EQ(input().getTouch(0).phase, TouchPhase::Ended);
    frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().pointerPosition(), Vec2(50, 50)) << "the remaining finger leads";

    feed().touchUp(2, {50, 50});
    frames(1);
    EXPECT_TRUE(input().pointerUp());
    EXPECT_FALSE(input().pointerHeld());
}

TEST_F(InputState, AStrayFingerEventChangesNothing) {
    feed().touchMoved(9, {1, 1});
    feed().touchUp(9, {1, 1});
    frames(1);
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_FALSE(input().pointerUp());
    // An index past the end gives a touch with finger id -1 instead of failing.
    EXPECT_EQ(input().getTouch(5).fingerId, -1);
}

// Keys and stick position put in together for one frame, and the two axis values they must give.
struct AxisCase {
    std::vector<const char*> keys;
    Vec2 stick;
    float horizontal, vertical;
};

TEST_F(InputState, AxesComeFromKeysAndTheStick) {
    // Keys and stick are summed and then clamped: A with a full right stick is -1 + 1 = 0, D with
    // it is 2, cut to 1. The 0.6 case fits a linear rescale from a dead zone edge of 0.2: (0.6 -
    // 0.2) / (1 - 0.2) = 0.5.
    const AxisCase cases[] = {
        {{}, {}, 0, 0},
        {{"W"}, {}, 0, 1},
        {{"A"}, {}, -1, 0},
        {{"w", "d"}, {}, 1, 1},  // names are case-insensitive; diagonals are not normalised
        {{"A", "D"}, {}, 0, 0},
        {{"Left", "Up"}, {}, -1, 1},
        {{"S", "Down"}, {}, 0, -1},  // two keys of one direction do not add up
        {{}, {0.15f, 0}, 0, 0},      // inside the stick's dead zone
        {{}, {0.6f, 0}, 0.5f, 0},    // rescaled from the dead zone's edge
        {{}, {0, -1}, 0, -1},
        {{"A"}, {1, 0}, 0, 0},
        {{"D"}, {1, 0}, 1, 0},  // clamped to -1..1
    };
    for (const AxisCase& c : cases) {
        std::string keys;
        for (const char* k : c.keys) keys += std::string(k) + " ";
        SCOPED_TRACE("keys: " + keys + "stick: " + std::to_string(c.stick.x) + "," + std::to_string(c.stick.y));
        // The cases share one world, so the keys of the case before would otherwise still be held.
        // The release and the new presses land in the same frame, and the order matters: releasing
        // last would drop the new keys.
        feed().releaseAll();
        for (const char* k : c.keys) feed().keyDown(k);
        feed().gamepadStick(c.stick);
        frames(1);
        EXPECT_NEAR(input().axis("Horizontal"), c.horizontal, 1e-5f);
        EXPECT_NEAR(input().axis("Vertical"), c.vertical, 1e-5f);
    }
}

TEST_F(InputState, MouseAxesAreThePixelsMovedThisFrame) {
    feed().mouseMoved({300, 300});  // the first position is not a move
    frames(1);
    EXPECT_EQ(input().axis("Mouse X"), 0.0f);
    // Moves within a frame add up: 10 + 5 = 15 across and 0 - 3 = -3 down. A frame without a move
    // brings the axis back to 0.
    feed().mouseMoved({310, 300});
    feed().mouseMoved({315, 297});
    frames(1);
    EXPECT_EQ(input().axis("Mouse X"), 15.0f);
    EXPECT_EQ(input().axis("Mouse Y"), -3.0f);
    frames(1);
    EXPECT_EQ(input().axis("Mouse X"), 0.0f);
}

// The axis is read twice but the warning is logged once, so a script that polls a wrong name each
// frame does not flood the log.
TEST_F(InputState, AnUnknownAxisIsZeroWithOneWarning) {
    EXPECT_EQ(input().axis("Jump"), 0.0f);
    EXPECT_EQ(input().axis("Jump"), 0.0f);
    EXPECT_EQ(log().count(host::LogLevel::Warning, "[Input::axis] Input axis 'Jump' does not exist."), 1);
}

// Letting go works like real releases: the next frame shows the up edges and an Ended touch, so
// code waiting for a release still gets one.
TEST_F(InputState, ReleaseAllLetsGoOfEverythingHeld) {
    feed().keyDown("W");
    feed().mouseButton(2, true);
    feed().touchDown(3, {5, 5});
    feed().gamepadStick({1, 0});
    frames(1);
    feed().releaseAll();
    frames(1);
    EXPECT_TRUE(input().keyUp("W"));
    EXPECT_TRUE(input().mouseButtonUp(2));
    EXPECT_TRUE(input().pointerUp());
    EXPECT_EQ(input().getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input().gamepadStick(), Vec2(0, 0));
    EXPECT_FALSE(input().anyKeyHeld());
}

// `Input::current()` follows whichever world is current. With no input system there, or no current
// world, it gives an idle state, so callers need no check.
TEST_F(InputState, CurrentIsTheCurrentWorldsStateOrAnIdleOne) {
    feed().keyDown("Return");
    frames(1);
    EXPECT_TRUE(Input::current().keyHeld("Return"));
    {
        host::World other;  // the newest world is current, and it has no input system
        EXPECT_FALSE(Input::current().keyHeld("Return"));
        EXPECT_EQ(Input::current().screenWidth(), host::Screen::kDefaultWidth);
    }
    EXPECT_FALSE(Input::current().keyHeld("Return")) << "no world is current after the other one ended";
    // The end of the inner world does not bring the earlier one back, so it has to be made current
    // by hand.
    world().makeCurrent();
    EXPECT_TRUE(Input::current().keyHeld("Return"));
    EXPECT_EQ(&host::InputSystem::install(world()), &system()) << "install keeps the one a world has";
}

TEST(Screen, FactsFollowTheSize) {
    host::Screen s;
    EXPECT_EQ(s.width, 540);
    EXPECT_EQ(s.height, 960);
    EXPECT_EQ(s.orientation(), host::ScreenOrientation::Portrait);
    EXPECT_EQ(s.safeArea(), (host::ScreenRect{0, 0, 540, 960}));
    // The y axis is flipped against the height: 960 - 0 = 960. x is unchanged.
    EXPECT_EQ(s.fromTopLeft({10, 0}), Vec2(10, 960));
    s.width = 960;
    s.height = 540;
    EXPECT_EQ(s.orientation(), host::ScreenOrientation::Landscape);
    EXPECT_EQ(s.safeArea(), (host::ScreenRect{0, 0, 960, 540}));
    // A custom area replaces the full-screen one that is otherwise derived from the size.
    s.customSafeArea = host::ScreenRect{40, 0, 880, 540};
    EXPECT_EQ(s.safeArea().x, 40);
}

// No frame runs in this test: a new size is visible right after the call, unlike key and pointer
// events. With height 1920, 20 from the top is 1920 - 20 = 1900.
TEST_F(InputState, ResizeAppliesAtOnce) {
    feed().resize(1080, 1920);
    EXPECT_EQ(input().screenHeight(), 1920);
    EXPECT_EQ(input().screen().fromTopLeft({0, 20}), Vec2(0, 1900));
    feed().resize(0, 100);  // nonsense from a platform is ignored
    EXPECT_EQ(input().screenWidth(), 1080);
}

// The window's close button, or a script's `close`: it quits a world that does not ask first.
TEST_F(InputState, ACloseRequestQuitsAWorldThatDoesNotAsk) {
    play("frame 3 close\n");
    runToFrame(2);
    EXPECT_FALSE(world().quitRequested());
    runToFrame(3);
    EXPECT_TRUE(world().quitRequested());
    // A request that quits the world is not also reported as input.
    EXPECT_FALSE(input().closeRequested());
}

// A world that asks first (an editor with unsaved edits) sees each request as a one-frame edge
// and goes on.
TEST_F(InputState, AWorldThatAsksFirstSeesTheRequestAsInput) {
    system().setAskBeforeClosing(true);
    play("frame 3 close\n");
    runToFrame(3);
    EXPECT_TRUE(input().closeRequested());
    runToFrame(4);
    EXPECT_FALSE(input().closeRequested());
    system().requestClose(world());  // the window's button, between frames
    EXPECT_FALSE(input().closeRequested()) << "applied before its frame began";
    runToFrame(5);
    EXPECT_TRUE(input().closeRequested());
    EXPECT_FALSE(world().quitRequested());
    // Once it stops asking, the button closes.
    system().setAskBeforeClosing(false);
    // No frame runs between this call and the check: when the world does not ask, the request
    // quits it at once.
    system().requestClose(world());
    EXPECT_TRUE(world().quitRequested());
}

}  // namespace
