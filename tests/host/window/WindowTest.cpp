/*
 * Feeds SDL events to a headless window and checks what pollEvents makes of them. Most tests build
 * a raw SDL_Event, pass it to pushAndPoll and compare the translated WindowEvent, so they cover
 * the same queue the window reads in use. The resize test lets SDL produce the events itself and
 * also looks at the renderer. The window keeps stick state from one poll to the next, so the order
 * of pushes in the stick test matters.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "GLWindow.h"

using namespace host;

using HeadlessWindow = testing_support::GLWindowTest;

namespace {
// An empty result means the window dropped the event. The event is taken by value because
// SDL_PushEvent wants a non-const pointer; SDL copies it into its queue, so the local may die
// afterwards.
std::vector<WindowEvent> pushAndPoll(Window& window, SDL_Event e) {
    std::vector<WindowEvent> out;
    window.pollEvents(out);  // drain whatever the driver queued
    // Keeps the result to the events of the second poll, whether or not pollEvents empties the
    // vector itself.
    out.clear();
    SDL_PushEvent(&e);
    window.pollEvents(out);
    return out;
}

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// Only the keycode is filled in; scancode, modifiers and repeat stay zero, so the expected key
// names have to come from `sym`.
SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}
}  // namespace

TEST_F(HeadlessWindow, OwnsARendererOfItsDrawableSize) {
    EXPECT_TRUE(_window->isHeadless());
    EXPECT_TRUE(_window->isOpen());
    DrawableSize size = _window->drawableSize();
    EXPECT_EQ(size.width, kSize);
    EXPECT_EQ(size.height, kSize);
    EXPECT_EQ(renderer().width(), kSize);
    EXPECT_EQ(renderer().height(), kSize);
}

TEST_F(HeadlessWindow, TranslatesInputEvents) {
    struct Case {
        const char* name;
        SDL_Event event;
        WindowEventType type;
        // Not SDL's numbering: SDL counts left 1, middle 2, right 3, while the window reports left
        // 0, right 1, middle 2.
        int button;
        Vec2 position;
        const char* key;
    };
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // SDL gives touches as fractions of the window, not pixels. The expected {48, 24} is 0.5 and
    // 0.25 of a drawable 96 pixels square.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SDL_Event padButton{};
    padButton.type = SDL_CONTROLLERBUTTONDOWN;
    padButton.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    const Case cases[] = {
        {"left button",
         mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
         WindowEventType::MouseDown,
         0,
         {10, 20},
         ""},
        {"right button",
         mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4),
         WindowEventType::MouseUp,
         1,
         {3, 4},
         ""},
        {"middle button",
         mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0),
         WindowEventType::MouseDown,
         2,
         {0, 0},
         ""},
        {"finger in drawable pixels", finger, WindowEventType::FingerDown, 0, {48, 24}, ""},
        {"W", key(SDL_KEYDOWN, SDLK_w), WindowEventType::KeyDown, 0, {}, "W"},
        {"Left", key(SDL_KEYUP, SDLK_LEFT), WindowEventType::KeyUp, 0, {}, "Left"},
        {"Space", key(SDL_KEYDOWN, SDLK_SPACE), WindowEventType::KeyDown, 0, {}, "Space"},
        {"Escape", key(SDL_KEYDOWN, SDLK_ESCAPE), WindowEventType::KeyDown, 0, {}, "Escape"},
        {"Return", key(SDL_KEYDOWN, SDLK_RETURN), WindowEventType::KeyDown, 0, {}, "Return"},
        {"gamepad button", padButton, WindowEventType::GamepadButtonDown, SDL_CONTROLLER_BUTTON_A, {}, "a"},
    };
    for (const Case& c : cases) {
        std::vector<WindowEvent> out = pushAndPoll(*_window, c.event);
        // Must stop the test on failure, as the lines below index out[0].
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].type, c.type) << c.name;
        EXPECT_EQ(out[0].button, c.button) << c.name;
        EXPECT_FLOAT_EQ(out[0].position.x, c.position.x) << c.name;
        EXPECT_FLOAT_EQ(out[0].position.y, c.position.y) << c.name;
        EXPECT_EQ(out[0].key, c.key) << c.name;
    }
    // The table has no column for the finger id, so it is checked apart. The loop has already
    // asserted that this event yields one result.
    EXPECT_EQ(pushAndPoll(*_window, finger)[0].fingerId, 7);
}

// SDL can send a touch a second time as a mouse event marked SDL_TOUCH_MOUSEID. Passing it on
// would report one tap as both finger and mouse.
TEST_F(HeadlessWindow, MouseCopiesOfTouchesAreDropped) {
    EXPECT_TRUE(
        pushAndPoll(*_window, mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID)).empty());
}

// SDL sends one axis per event with y growing downwards, while a WindowEvent carries the whole
// stick, so the window has to remember the other axis and flip y.
TEST_F(HeadlessWindow, LeftStickReportsBothAxesWithYUp) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 3;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = 32767;
    std::vector<WindowEvent> out = pushAndPoll(*_window, e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, WindowEventType::GamepadAxis);
    EXPECT_FLOAT_EQ(out[0].stick.x, 1.0f);
    EXPECT_FLOAT_EQ(out[0].stick.y, 0.0f);
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // The negative range is one longer than the positive: divided by 32767 and flipped this would
    // give about 1.00003, yet exactly 1 is expected.
    e.caxis.value = -32768;  // pushed fully forward
    out = pushAndPoll(*_window, e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FLOAT_EQ(out[0].stick.x, 1.0f) << "x is remembered";
    EXPECT_FLOAT_EQ(out[0].stick.y, 1.0f);
    // The event still carries the value -32768; a trigger is not part of the stick and must give
    // no event at all.
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    EXPECT_TRUE(pushAndPoll(*_window, e).empty());
}

TEST_F(HeadlessWindow, WindowStateEvents) {
    // The pushed events must name a real window. This relies on the tested window's GL context
    // being the current one.
    Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    struct Case {
        Uint8 sdl;
        WindowEventType type;
    };
    const Case cases[] = {{SDL_WINDOWEVENT_FOCUS_GAINED, WindowEventType::FocusGained},
                          {SDL_WINDOWEVENT_FOCUS_LOST, WindowEventType::FocusLost},
                          {SDL_WINDOWEVENT_MINIMIZED, WindowEventType::Hidden},
                          {SDL_WINDOWEVENT_RESTORED, WindowEventType::Shown}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = c.sdl;
        std::vector<WindowEvent> out = pushAndPoll(*_window, e);
        ASSERT_EQ(out.size(), 1u) << int(c.sdl);
        EXPECT_EQ(out[0].type, c.type);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    std::vector<WindowEvent> out = pushAndPoll(*_window, quit);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, WindowEventType::Quit);
}

TEST_F(HeadlessWindow, ResizeReachesTheRenderer) {
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    SDL_SetWindowSize(sdl, 64, 48);
    // pushAndPoll would not do here: its first poll would swallow the resize events this test
    // wants to see.
    std::vector<WindowEvent> out;
    _window->pollEvents(out);
    bool resized = false;
    for (const WindowEvent& e : out)
        if (e.type == WindowEventType::Resized) {
            resized = true;
            EXPECT_EQ(e.width, 64);
            EXPECT_EQ(e.height, 48);
        }
    EXPECT_TRUE(resized);
    EXPECT_EQ(renderer().width(), 64);
    EXPECT_EQ(renderer().height(), 48);
    // The way back is checked through the renderer alone, so `out` needs no clearing.
    SDL_SetWindowSize(sdl, kSize, kSize);
    _window->pollEvents(out);
    EXPECT_EQ(renderer().width(), kSize);
}
