// The joystick stand-in: follows an input script over frames, else the keys and the stick; clamps
// to the unit circle; gives nothing while hidden; can be placed by type name.
#include <gtest/gtest.h>

#include <map>

#include "InputWorld.h"
#include "host/core/TypeRegistry.h"
#include "host/input/JoystickInput.h"

namespace {

using host::JoystickInput;
using host::Vec2;

// Reads the joystick in its update hook, as the player does, and keeps the reading of each frame.
class Reader : public host::Behaviour {
public:
    // Set by the fixture before any frame runs; `update` uses it unchecked.
    JoystickInput* joystick = nullptr;
    // Keyed by the world's frame count, which is 1 in the first frame, so the keys match the frame
    // numbers in the scripts.
    std::map<int, Vec2> byFrame;

protected:
    void update() override { byFrame[world().time().frameCount] = joystick->Direction(); }
};

// Puts the joystick and its reader on separate objects in one world. The test then steps frames
// and looks up what the reader saw.
class Joystick : public testing_support::InputWorld {
protected:
    Joystick() {
        _joystick = make("Joystick")->addComponent<JoystickInput>();
        _reader = make("Player")->addComponent<Reader>();
        _reader->joystick = _joystick;
    }
    JoystickInput* _joystick;
    Reader* _reader;
};

TEST_F(Joystick, FollowsAScriptFileFrameByFrame) {
    auto parsed = host::ScriptedInput::load(HATCHWAY_TEST_DATA "/input/joystick_walk.txt");
    ASSERT_TRUE(parsed) << parsed.error;
    system().setScript(std::move(*parsed.script));
    runToFrame(100);
    // Samples on both sides of each change: up is read from frame 10 through 70 and gone at 71,
    // right from 80 through 90 and gone at 91.
    const std::pair<int, Vec2> expected[] = {
        {9, {0, 0}},  {10, {0, 1}}, {40, {0, 1}}, {70, {0, 1}}, {71, {0, 0}},
        {79, {0, 0}}, {80, {1, 0}}, {90, {1, 0}}, {91, {0, 0}}, {100, {0, 0}},
    };
    for (auto [frame, direction] : expected) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Checked first, because `operator[]` would add an entry for a frame that was never
        // recorded.
        ASSERT_TRUE(_reader->byFrame.count(frame));
        EXPECT_EQ(_reader->byFrame[frame], direction);
    }
    // Frame 100 is the last one run, so the press edge is still visible here.
    EXPECT_TRUE(input().pointerDown()) << "the script's tap at frame 100";
}

// W and D together give (1, 1), whose length is about 1.414; scaled to length 1, each part is
// 0.7071. Frame 4 lies after both ranges and reads zero. In frame 5 the Left key and the downward
// stick combine and are limited in the same way.
TEST_F(Joystick, KeysSteerWhenNoScriptHoldsItAndDiagonalsAreClamped) {
    play("frame 2-3 key W\nframe 2-3 key D\nframe 5 key down Left\nframe 5 stick 0 -1");
    runToFrame(5);
    Vec2 diagonal = _reader->byFrame[2];
    EXPECT_NEAR(diagonal.x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(diagonal.y, 0.70710678f, 1e-5f);
    EXPECT_EQ(_reader->byFrame[4], Vec2(0, 0));
    Vec2 keyAndStick = _reader->byFrame[5];
    EXPECT_NEAR(keyAndStick.magnitude(), 1.0f, 1e-5f);
    EXPECT_LT(keyAndStick.x, 0.0f);
    EXPECT_LT(keyAndStick.y, 0.0f);
    // No frame has begun since frame 5, so the separate getters must agree with the recorded
    // direction.
    EXPECT_FLOAT_EQ(_joystick->Horizontal(), keyAndStick.x);
    EXPECT_FLOAT_EQ(_joystick->Vertical(), keyAndStick.y);
}

// A is held throughout, so a reading of (-1, 0) means that the keys steer. They do so in frame 1,
// before any scripted direction, and again in frame 5, after the release.
TEST_F(Joystick, AScriptedDirectionOverridesTheKeysAndIsClampedToTheUnitCircle) {
    play(
        "frame 1-10 key A\nframe 2 joystick 0 1\nframe 3 joystick 1 1\nframe 4 joystick 0 0\nframe 5 joystick release");
    runToFrame(5);
    EXPECT_EQ(_reader->byFrame[1], Vec2(-1, 0));
    EXPECT_EQ(_reader->byFrame[2], Vec2(0, 1));
    EXPECT_NEAR(_reader->byFrame[3].magnitude(), 1.0f, 1e-5f);
    EXPECT_EQ(_reader->byFrame[4], Vec2(0, 0)) << "a centred scripted stick still overrides the keys";
    EXPECT_EQ(_reader->byFrame[5], Vec2(-1, 0));
}

// The script still holds (0, 1) and no frame runs between the checks, so hiding or disabling takes
// effect at the read itself. Both switches are tried separately.
TEST_F(Joystick, AHiddenOrDisabledJoystickSteersNothing) {
    play("frame 1 joystick 0 1");
    frames(1);
    EXPECT_EQ(_joystick->Direction(), Vec2(0, 1));
    _joystick->gameObject().setActive(false);
    EXPECT_EQ(_joystick->Direction(), Vec2(0, 0));
    _joystick->gameObject().setActive(true);
    _joystick->setEnabled(false);
    EXPECT_EQ(_joystick->Direction(), Vec2(0, 0));
}

TEST_F(Joystick, WithoutAnInputSystemItReadsNothing) {
    host::World bare;
    auto* j = bare.createObject("Joystick")->addComponent<JoystickInput>();
    bare.step();
    EXPECT_EQ(j->Direction(), Vec2(0, 0));
}

// The lookup uses the short name, while the type reports its full one. The cast shows that a
// component made from the type entry alone is the real class.
TEST_F(Joystick, SceneFilesCanPlaceItByName) {
    const host::TypeInfo* type = host::TypeRegistry::instance().find("JoystickInput");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->isComponent);
    EXPECT_EQ(type->fullName, "host::JoystickInput");
    host::Component* c = make("Placed")->addComponent(*type);
    EXPECT_NE(dynamic_cast<JoystickInput*>(c), nullptr);
}

}  // namespace
