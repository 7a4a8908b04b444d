// Routes the window's events into a World: input into its InputFeed (window positions turned into
// the input convention, origin bottom-left), visibility and focus changes into the pause and focus
// hooks, and a close request into World::requestQuit (or, in a world that asks before closing, into input:
// InputSystem::requestClose).
#pragma once

#include "host/window/WindowEvent.h"

namespace host {

class InputSystem;
class World;

class WindowEventRouter {
public:
    // Feeds `world`'s input system.
    explicit WindowEventRouter(World& world);

    void route(const WindowEvent& event);
    bool hidden() const { return _hidden; }
    bool focused() const { return _focused; }

private:
    void setHidden(bool hidden);
    void setFocused(bool focused);

    World& _world;
    InputSystem& _input;
    bool _hidden = false;
    bool _focused = true;
};

}  // namespace host
