// A headless world with an input system: the fixture of the input tests.
#pragma once

#include <string_view>

#include "HeadlessWorld.h"
#include "host/input/InputSystem.h"

namespace testing_support {

class InputWorld : public HeadlessWorld {
protected:
    InputWorld() : _system(host::InputSystem::install(world())) {}

    const host::Input& input() const { return _system.state(); }
    host::InputFeed& feed() { return _system.feed(); }
    host::InputSystem& system() { return _system; }

    // Plays `text` as an input script; fails the test when it does not parse.
    void play(std::string_view text) {
        auto parsed = host::ScriptedInput::parse(text, "test.txt");
        ASSERT_TRUE(parsed) << parsed.error;
        _system.setScript(std::move(*parsed.script));
    }
    // Runs frames until the world's frame count is `frame` (frame 1 is the first).
    void runToFrame(int frame) {
        while (world().time().frameCount < frame) world().step();
    }

    host::InputSystem& _system;
};

}  // namespace testing_support
