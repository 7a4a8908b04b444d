// The World's input: owns the Input state and its feed, clears the previous frame's edges when a
// frame begins, then applies the events that arrived between frames and the input script's
// actions for the frame (in that order, so a script has the last word).
#pragma once

#include <memory>
#include <optional>

#include "host/input/Input.h"
#include "host/input/InputFeed.h"
#include "host/input/ScriptedInput.h"
#include "host/scene/WorldSystem.h"

namespace host {

class World;

class InputSystem final : public WorldSystem {
public:
    InputSystem() : _feed(_state) {}

    // The world's input system (installed with the World; same as world.input()).
    static InputSystem& of(World& world);
    // The old name of of(), from when the first call added the system.
    static InputSystem& install(World& world) { return of(world); }

    const Input& state() const { return _state; }
    InputFeed& feed() { return _feed; }

    // Plays `script` from now on: at the start of frame N (time().frameCount == N) the script's
    // actions of frame N - frameOffset apply. An offset lets a script written from frame 1 start
    // later, e.g. at the first frame of a level.
    void setScript(ScriptedInput script, int frameOffset = 0) {
        _script = std::move(script);
        _scriptOffset = frameOffset;
    }
    int scriptOffset() const { return _scriptOffset; }
    void clearScript() { _script.reset(); }
    const ScriptedInput* script() const { return _script ? &*_script : nullptr; }

    // A world that asks before closing (an editor with unsaved changes) gets the window's close
    // requests as input (Input::closeRequested) and quits when it has asked; otherwise a close
    // request quits the world (World::requestQuit) as the window closes.
    void setAskBeforeClosing(bool on) { _askBeforeClosing = on; }
    bool asksBeforeClosing() const { return _askBeforeClosing; }
    // The window's close button was pressed: quits `world`, or posts the request as input.
    void requestClose(World& world);

    // Density and safe area come from the platform; the size also follows InputFeed::resize.
    void setScreen(const Screen& screen) { _state._screen = screen; }

    void onFrameBegin(World& world) override;
    void onEndOfFrame(World& world) override;

private:
    Input _state;
    InputFeed _feed;
    std::optional<ScriptedInput> _script;
    int _scriptOffset = 0;
    bool _askBeforeClosing = false;
};

}  // namespace host
