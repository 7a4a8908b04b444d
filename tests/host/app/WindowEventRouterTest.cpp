// Window events reach the input state in the input convention, and the pause, focus and quit hooks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "host/app/WindowEventRouter.h"
#include "host/input/Input.h"

namespace {

using namespace host;

// Writes down the pause and focus hooks in the order they are called, so a test can check both the
// order and that a repeated event adds nothing.
class HookLog : public Behaviour {
public:
    std::vector<std::string> calls;

protected:
    void onApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void onApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
};

// The other builders start from this one, so a field they do not set keeps the default of
// WindowEvent.
WindowEvent ev(WindowEventType type, Vec2 position = {}) {
    WindowEvent e;
    e.type = type;
    e.position = position;
    return e;
}
WindowEvent key(WindowEventType type, const char* name, bool repeat = false) {
    WindowEvent e = ev(type);
    e.key = name;
    e.repeat = repeat;
    return e;
}
WindowEvent finger(WindowEventType type, int64_t id, Vec2 position) {
    WindowEvent e = ev(type, position);
    e.fingerId = id;
    return e;
}
// The name of a gamepad button travels in the same field as the name of a key; the event type
// tells the two apart.
WindowEvent pad(WindowEventType type, const char* button) {
    WindowEvent e = ev(type);
    e.key = button;
    return e;
}
WindowEvent stick(Vec2 s) {
    WindowEvent e = ev(WindowEventType::GamepadAxis);
    e.stick = s;
    return e;
}
WindowEvent resized(int w, int h) {
    WindowEvent e = ev(WindowEventType::Resized);
    e.width = w;
    e.height = h;
    return e;
}

// The events of a case are all routed before a single frame is stepped, and check then sees the
// input state of that frame.
struct RouteCase {
    const char* name;
    std::vector<WindowEvent> events;
    std::function<void(const Input&)> check;
};

class WindowRouting : public testing_support::HeadlessWorld {
protected:
    // The base class is built first, so world() already exists when the router is bound to it.
    WindowRouting() : router(world()) {}
    // Routes without stepping the world. Changes to the input state are read after a frames()
    // call, while hooks and the quit request are checked straight away.
    void route(const std::vector<WindowEvent>& events) {
        for (const WindowEvent& e : events) router.route(e);
    }
    WindowEventRouter router;
};

TEST_F(WindowRouting, InputEventsReachTheInputStateNextFrame) {
    const RouteCase cases[] = {
        {"MouseIsThePrimaryPointerWithYFlipped",
         {ev(WindowEventType::MouseDown, {10, 20})},
         [](const Input& in) {
             EXPECT_TRUE(in.pointerHeld());
             EXPECT_TRUE(in.mouseButtonDown(0));
             // Window positions count down from the top and input positions up from the bottom: on
             // the 960 pixel high screen, 20 becomes 960 - 20 = 940.
             EXPECT_EQ(in.pointerPosition(), (Vec2{10, 940}));
         }},
        {"TouchesKeepTheirIds",
         {finger(WindowEventType::FingerDown, 3, {100, 60}), finger(WindowEventType::FingerDown, 4, {5, 960})},
         [](const Input& in) {
             ASSERT_EQ(in.touchCount(), 2);
             EXPECT_EQ(in.getTouch(0).fingerId, 3);
             EXPECT_EQ(in.getTouch(0).position, (Vec2{100, 900}));
             // The bottom edge of the window is the zero of the input convention: 960 - 960 = 0.
             EXPECT_EQ(in.getTouch(1).position, (Vec2{5, 0}));
             EXPECT_TRUE(in.pointerHeld());
         }},
        {"KeysAndTheirRepeatsCountOnce",
         {key(WindowEventType::KeyDown, "W"), key(WindowEventType::KeyDown, "W", true),
          key(WindowEventType::KeyUp, "W"), key(WindowEventType::KeyDown, "Right")},
         [](const Input& in) {
             // The key went down and up within one frame, so both edges are reported although it
             // is no longer held.
             EXPECT_TRUE(in.keyDown("W"));
             EXPECT_TRUE(in.keyUp("W"));
             EXPECT_FALSE(in.keyHeld("W"));
             EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);
         }},
        {"GamepadStickAndDirectionButtons",
         {stick({0.1f, 0.9f}), pad(WindowEventType::GamepadButtonDown, "dpleft"),
          pad(WindowEventType::GamepadButtonDown, "a")},
         [](const Input& in) {
             EXPECT_EQ(in.gamepadStick(), (Vec2{0.1f, 0.9f}));
             // Direction buttons are turned into the arrow keys, so "dpleft" holds "Left".
             EXPECT_TRUE(in.keyHeld("Left"));
             EXPECT_TRUE(in.keyDown("Gamepad a")) << "the other buttons are keys of their own";
             EXPECT_FALSE(in.keyHeld("A")) << "and steer nothing";
         }},
        {"ARemovedPadLetsGoOfTheStick",
         {stick({1, 0}), ev(WindowEventType::GamepadRemoved)},
         [](const Input& in) {
             EXPECT_EQ(in.gamepadStick(), (Vec2{0, 0}));
         }},
        {"AResizeChangesTheScreenAndLaterPositions",
         {resized(300, 600), ev(WindowEventType::MouseMove, {30, 100})},
         [](const Input& in) {
             EXPECT_EQ(in.screenWidth(), 300);
             EXPECT_EQ(in.screenHeight(), 600);
             // The resize comes first in the same batch and already counts for the move behind it:
             // 600 - 100 = 500.
             EXPECT_EQ(in.mousePosition(), (Vec2{30, 500}));
         }},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        route(c.events);
        frames(1);
        c.check(Input::of(world()));
        // The cases share one world and router. Losing focus lets go of held keys and pointers,
        // gaining it restores the focused state, and the resize brings back the 540 by 960 screen
        // that the flipped positions rely on.
        route({ev(WindowEventType::FocusLost), ev(WindowEventType::FocusGained), resized(540, 960)});
        // Lets the release edges pass in a frame of their own, so the next case does not see them.
        frames(1);
    }
}

TEST_F(WindowRouting, LosingFocusReleasesWhatIsHeldAndCallsTheFocusHooksOnce) {
    HookLog* hooks = make("Hooks")->addComponent<HookLog>();
    route({key(WindowEventType::KeyDown, "W"), ev(WindowEventType::MouseDown, {1, 1})});
    frames(1);
    // The second loss is a repeat and must not call the hook again.
    route({ev(WindowEventType::FocusLost), ev(WindowEventType::FocusLost)});
    frames(1);
    const Input& in = Input::of(world());
    EXPECT_FALSE(in.keyHeld("W"));
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_FALSE(router.focused());
    route({ev(WindowEventType::FocusGained)});
    // No frame has run since the focus came back, so the hook must have been called from within
    // route().
    EXPECT_EQ(hooks->calls, (std::vector<std::string>{"blur", "focus"}));
}

TEST_F(WindowRouting, HidingPausesAndShowingResumes) {
    HookLog* hooks = make("Hooks")->addComponent<HookLog>();
    // No frame is stepped in this test: the router's hidden state and the pause hook both change
    // while the event is routed, and the repeat changes nothing.
    route({ev(WindowEventType::Hidden), ev(WindowEventType::Hidden)});
    EXPECT_TRUE(router.hidden());
    route({ev(WindowEventType::Shown), ev(WindowEventType::Shown)});
    EXPECT_FALSE(router.hidden());
    EXPECT_EQ(hooks->calls, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(WindowRouting, ClosingTheWindowRequestsQuit) {
    EXPECT_FALSE(world().quitRequested());
    // Closing only raises the world's quit request, and the world can still be asked about it
    // afterwards.
    route({ev(WindowEventType::Quit)});
    EXPECT_TRUE(world().quitRequested());
}

}  // namespace
