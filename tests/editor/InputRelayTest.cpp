// The play test's recording: input passed from one world to another and written as a script
// gives a third world, playing the script, the same input state in every frame.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "HeadlessWorld.h"
#include "InputRelay.h"
#include "host/input/InputSystem.h"
#include "host/input/ScriptedInput.h"

namespace {

class InputRelayTest : public testing_support::HeadlessWorld {
protected:
    std::unique_ptr<host::World> makeWorld() {
        auto w = std::make_unique<host::World>(context());
        w->setClock(std::make_unique<host::FixedStepClock>(1.0 / 60.0));
        host::InputSystem::install(*w);
        w->createScene("Test");
        return w;
    }
};

// What a game reads from its input in one frame.
std::string state(const host::Input& in) {
    std::ostringstream s;
    for (const auto& [name, k] : in.keyStates())
        if (k.held || k.down || k.up)
            s << name << (k.held ? "+" : "") << (k.down ? "v" : "") << (k.up ? "^" : "") << " ";
    s << "ptr " << in.pointerHeld() << in.pointerDown() << in.pointerUp() << " at " << in.pointerPosition().x << ","
      << in.pointerPosition().y;
    for (int b = 0; b < 3; ++b) s << " m" << b << in.mouseButtonHeld(b) << in.mouseButtonDown(b) << in.mouseButtonUp(b);
    for (const host::Touch& t : in.touches())
        s << " t" << t.fingerId << "@" << t.position.x << "," << t.position.y << "/" << int(t.phase);
    s << " stick " << in.gamepadStick().x << "," << in.gamepadStick().y;
    if (in.scriptedJoystick()) s << " joy " << in.scriptedJoystick()->x << "," << in.scriptedJoystick()->y;
    s << " h " << in.axis("Horizontal") << " v " << in.axis("Vertical") << " scroll " << in.scrollDelta().y;
    return s.str();
}

TEST_F(InputRelayTest, ARecordingGivesTheSameInputInTheSameFrames) {
    // The source: what a player does in the editor's window, here from a script.
    const char* played = R"(
frame 2 key W
frame 3-20 key D
frame 5 key down Left Shift
frame 6 key Space
frame 9 key up Left Shift
frame 4-12 pointer drag 100 200 300.5 420.25
frame 14 mouse 1 50 60
frame 15 pointer 270 480
frame 16-22 touch 3 drag 10 10 90 50
frame 18 touches 400 500 410 510
frame 20-30 joystick 0.25 -0.75
frame 24-26 stick 0.6 0.1
frame 27 scroll 2
frame 28 key down F5
)";
    host::ScriptParseResult source = host::ScriptedInput::parse(played, "played.txt");
    ASSERT_TRUE(source) << source.error;
    host::InputSystem::of(world()).setScript(std::move(*source.script));

    std::unique_ptr<host::World> live = makeWorld();
    editor::InputRelay relay({"f5"});
    std::vector<std::string> liveStates;
    for (int f = 1; f <= 36; ++f) {
        world().step();
        // Posted between the live world's frames: applied as its next frame begins.
        relay.relay(host::Input::of(world()), host::InputSystem::of(*live).feed(), live->time().frameCount + 1);
        live->step();
        liveStates.push_back(state(host::Input::of(*live)));
    }
    EXPECT_EQ(host::Input::of(*live).keyHeld("f5"), false);  // kept by the editor

    std::unique_ptr<host::World> replay = makeWorld();
    host::ScriptParseResult recorded = host::ScriptedInput::parse(relay.script("test"), "recorded.txt");
    ASSERT_TRUE(recorded) << recorded.error << "\n" << relay.script("test");
    host::InputSystem::of(*replay).setScript(std::move(*recorded.script));
    for (int f = 1; f <= 36; ++f) {
        replay->step();
        EXPECT_EQ(state(host::Input::of(*replay)), liveStates[std::size_t(f - 1)]) << "frame " << f << "\n"
                                                                                   << relay.script("test");
    }
}

TEST(ScriptNumber, ReadsBackAsTheSameFloat) {
    for (float v : {0.0f, -0.0f, 1.0f, 0.1f, -0.75f, 300.25f, 1.0f / 3.0f, 0.70710677f, 123456.79f}) {
        const std::string text = editor::scriptNumber(v);
        EXPECT_EQ(std::stof(text), v == 0.0f ? 0.0f : v) << text;
        EXPECT_EQ(text.find('-') == 0, v < 0) << text;
    }
}

}  // namespace
