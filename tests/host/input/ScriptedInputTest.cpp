// Input scripts: what each kind of line does to the input state at given frames, and the errors
// of bad lines.
#include <gtest/gtest.h>

#include <string>

#include "InputWorld.h"
#include "host/input/ScriptedInput.h"

namespace {

using host::Input;
using host::TouchPhase;
using host::Vec2;

// Runs input scripts from tables and compares the outcome with what each line should do. A good
// script is parsed, handed to the input system of a fresh world and stepped to a chosen frame,
// where a check reads the state. A bad script must fail to parse, and its error is compared as a
// whole, so rewording a message means changing the table too. The last test loads scripts from
// files, where the path takes the place of the given name in messages.
struct GoodCase {
    const char* script;
    int frame;  // the state is checked after this frame ran
    // A plain function pointer, so the lambdas in the table cannot capture anything and see only
    // the state passed in.
    void (*check)(const Input&);
};

// Several rows repeat one script with a different frame, to see the state before, at and after a
// change. Each row runs in its own world, so rows can be added or moved freely.
const GoodCase kGood[] = {
    {"frame 3 key down W", 2, [](const Input& in) { EXPECT_FALSE(in.keyHeld("W")); }},
    {"frame 3 key down W", 3, [](const Input& in) { EXPECT_TRUE(in.keyDown("W") && in.keyHeld("W")); }},
    {"frame 3 key down W", 4, [](const Input& in) { EXPECT_TRUE(in.keyHeld("W") && !in.keyDown("W")); }},
    {"frame 3 key down W\nframe 5 key up W", 5,
     [](const Input& in) { EXPECT_TRUE(in.keyUp("W") && !in.keyHeld("W")); }},
    // A lone key name is a one-frame tap.
    {"frame 3 key Space", 3, [](const Input& in) { EXPECT_TRUE(in.keyDown("Space") && in.keyHeld("Space")); }},
    {"frame 3 key Space", 4, [](const Input& in) { EXPECT_TRUE(in.keyUp("Space") && !in.keyHeld("Space")); }},
    // A range holds the key; names may have spaces; "key Down" is the arrow key, not an edge.
    {"frame 2-4 key Left Shift", 4, [](const Input& in) { EXPECT_TRUE(in.keyHeld("Left Shift")); }},
    {"frame 2-4 key Left Shift", 5, [](const Input& in) { EXPECT_TRUE(in.keyUp("Left Shift")); }},
    {"frame 2-3 key Down", 3, [](const Input& in) { EXPECT_TRUE(in.keyHeld("Down")); }},
    {"frame 5 pointer down 270 480", 5,
     [](const Input& in) {
         // A scripted pointer press goes through the left mouse button, so button 0 reports the
         // same edge.
         EXPECT_TRUE(in.pointerDown() && in.pointerHeld() && in.mouseButtonDown(0));
         EXPECT_EQ(in.pointerPosition(), Vec2(270, 480));
     }},
    {"frame 5 pointer down 270 480\nframe 6 pointer move 280 470\nframe 7 pointer up", 7,
     [](const Input& in) {
         EXPECT_TRUE(in.pointerUp() && !in.pointerHeld());
         // The release names no position, so the pointer stays where the last move put it.
         EXPECT_EQ(in.pointerPosition(), Vec2(280, 470));
     }},
    {"frame 2 mouse move 5 5\nframe 3 pointer down", 3,
     [](const Input& in) {
         EXPECT_TRUE(in.pointerDown());
         // A press without coordinates happens where the mouse already is.
         EXPECT_EQ(in.pointerPosition(), Vec2(5, 5));
     }},
    {"frame 5 pointer 100 200", 6, [](const Input& in) { EXPECT_TRUE(in.pointerUp()); }},
    // A drag presses at the start, moves in equal steps and releases after the range.
    {"frame 2-6 pointer drag 0 0 40 80", 4,
     [](const Input& in) {
         EXPECT_TRUE(in.pointerHeld());
         // Frames 2 to 6 make four steps, so each moves (40 / 4, 80 / 4) = (10, 20). Frame 4 is
         // two steps in, at (20, 40), and frame 6 lands exactly on the end point.
         EXPECT_EQ(in.pointerPosition(), Vec2(20, 40));
         EXPECT_EQ(in.mouseDelta(), Vec2(10, 20));
     }},
    {"frame 2-6 pointer drag 0 0 40 80", 6, [](const Input& in) { EXPECT_EQ(in.pointerPosition(), Vec2(40, 80)); }},
    {"frame 2-6 pointer drag 0 0 40 80", 7, [](const Input& in) { EXPECT_TRUE(in.pointerUp()); }},
    {"frame 3 touch 7 down 10 20", 3,
     [](const Input& in) {
         ASSERT_EQ(in.touchCount(), 1);
         // The id comes from the script, while the index is the place in the list: finger 7 is the
         // only touch and so has index 0.
         EXPECT_EQ(in.getTouch(0).fingerId, 7);
         EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
         EXPECT_TRUE(in.pointerDown());
     }},
    {"frame 3 touch 7 down 10 20\nframe 4 touch 7 move 15 20", 4,
     [](const Input& in) {
         EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
         // 15 - 10 = 5 across, measured from the position of the frame before.
         EXPECT_EQ(in.getTouch(0).deltaPosition, Vec2(5, 0));
     }},
    {"frame 3 touch 7 down 10 20\nframe 4 touch 7 move 15 20\nframe 5 touch 7 up", 5,
     [](const Input& in) {
         // The ended touch is still listed in the frame of its release; the next row sees it gone
         // one frame later.
         ASSERT_EQ(in.touchCount(), 1);
         EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
         EXPECT_EQ(in.getTouch(0).position, Vec2(15, 20));  // an up without a position keeps the last
         EXPECT_TRUE(in.pointerUp());
     }},
    {"frame 3 touch 7 down 10 20\nframe 5 touch 7 up", 6, [](const Input& in) { EXPECT_EQ(in.touchCount(), 0); }},
    {"frame 2-4 touch 1 300 700", 4, [](const Input& in) { EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary); }},
    {"frame 2 mouse down 1 50 60", 2,
     [](const Input& in) {
         EXPECT_TRUE(in.mouseButtonDown(1));
         EXPECT_EQ(in.mousePosition(), Vec2(50, 60));
         EXPECT_FALSE(in.pointerHeld());  // only the left button is the primary pointer
     }},
    {"frame 2-5 mouse drag 2 0 0 30 0", 3, [](const Input& in) { EXPECT_FLOAT_EQ(in.axis("Mouse X"), 10.0f); }},
    {"frame 2-4 scroll 1", 3, [](const Input& in) { EXPECT_EQ(in.scrollDelta(), Vec2(0, 1)); }},
    {"frame 2-4 scroll 1", 5, [](const Input& in) { EXPECT_EQ(in.scrollDelta(), Vec2(0, 0)); }},
    {"frame 2 scroll 0.5 -2", 2, [](const Input& in) { EXPECT_EQ(in.scrollDelta(), Vec2(0.5f, -2)); }},
    {"frame 2 stick 0.5 -1", 9, [](const Input& in) { EXPECT_EQ(in.gamepadStick(), Vec2(0.5f, -1)); }},
    {"frame 2-3 stick 1 0", 4, [](const Input& in) { EXPECT_EQ(in.gamepadStick(), Vec2(0, 0)); }},
    {"frame 2 joystick 0 1", 10, [](const Input& in) { EXPECT_EQ(in.scriptedJoystick(), Vec2(0, 1)); }},
    {"frame 2-3 joystick 1 0", 3, [](const Input& in) { EXPECT_EQ(in.scriptedJoystick(), Vec2(1, 0)); }},
    {"frame 2-3 joystick 1 0", 4, [](const Input& in) { EXPECT_FALSE(in.scriptedJoystick()); }},
    {"frame 2 joystick 1 0\nframe 4 joystick release", 4, [](const Input& in) { EXPECT_FALSE(in.scriptedJoystick()); }},
    // The end of a range applies before the other lines of the next frame, whatever their order.
    {"frame 5 joystick -1 0\nframe 2-4 joystick 0 1", 5,
     [](const Input& in) { EXPECT_EQ(in.scriptedJoystick(), Vec2(-1, 0)); }},
    {"frame 2 screen 1080 1920", 2,
     [](const Input& in) {
         EXPECT_EQ(in.screenWidth(), 1080);
         EXPECT_EQ(in.screenHeight(), 1920);
     }},
    {"# a comment\n\n   frame 2 key down A   # trailing comment\n", 2,
     [](const Input& in) { EXPECT_TRUE(in.keyHeld("A")); }},
    {"frame 1 key down W\r\nframe 2 key down X\r\n", 2, [](const Input& in) { EXPECT_TRUE(in.keyHeld("X")); }},
    {"FRAME 2 Key DOWN q", 2, [](const Input& in) { EXPECT_TRUE(in.keyHeld("Q")); }},
};

TEST(ScriptedInputLines, GoodLinesGiveTheStateAtTheirFrames) {
    for (const GoodCase& c : kGood) {
        SCOPED_TRACE(std::string(c.script) + " @ frame " + std::to_string(c.frame));
        // Declared before the world, so it is destroyed after it.
        testing_support::LogCapture log;
        host::World world;
        // A fixed step of 1/60 second keeps the time per frame the same on every run.
        world.setClock(std::make_unique<host::FixedStepClock>(1.0 / 60.0));
        auto& input = host::InputSystem::install(world);
        auto parsed = host::ScriptedInput::parse(c.script, "good.txt");
        // Guards the dereference of `parsed.script` below. A failure here leaves the whole test,
        // so the rows after it do not run.
        ASSERT_TRUE(parsed) << parsed.error;
        input.setScript(std::move(*parsed.script));
        while (world.time().frameCount < c.frame) world.step();
        // An ASSERT that fails inside a check returns only from that lambda, so the log check and
        // the remaining rows still run.
        c.check(input.state());
        EXPECT_EQ(log.errors(), 0) << log.dump();
    }
}

// A script that must be refused, with the error it must give.
struct BadCase {
    const char* script;
    const char* error;  // the whole message
};

const BadCase kBad[] = {
    {"key down W", "bad.txt:1: a line starts with 'frame', not 'key'"},
    {"frame", "bad.txt:1: missing frame number"},
    {"frame 0 key W", "bad.txt:1: bad frame '0' (a number from 1 to 10000000, or a range like 10-70)"},
    {"frame x key W", "bad.txt:1: bad frame 'x' (a number from 1 to 10000000, or a range like 10-70)"},
    {"frame 99999999 key W", "bad.txt:1: bad frame '99999999' (a number from 1 to 10000000, or a range like 10-70)"},
    {"frame 10-5 key W", "bad.txt:1: frame range '10-5' ends before it starts"},
    {"frame 3", "bad.txt:1: missing command after the frame"},
    {"frame 3 jump", "bad.txt:1: unknown command 'jump'"},
    {"frame 3 joystick 2 0", "bad.txt:1: joystick x and y must be within -1..1"},
    {"frame 3 joystick 0", "bad.txt:1: missing y"},
    {"frame 3 joystick 0 1 2", "bad.txt:1: unexpected '2'"},
    {"frame 3 joystick nan 0", "bad.txt:1: bad x 'nan'"},
    {"frame 3 joystick 1,0", "bad.txt:1: bad x '1,0'"},
    {"frame 3-4 joystick release", "bad.txt:1: 'joystick release' takes a single frame, not a range"},
    {"frame 3 pointer drag 0 0 1 1", "bad.txt:1: 'pointer drag' needs a frame range like 10-40"},
    {"frame 3-5 key down W", "bad.txt:1: 'key down' takes a single frame, not a range"},
    {"frame 3 key", "bad.txt:1: missing key name"},
    {"frame 3 touch -1 down 0 0", "bad.txt:1: bad touch id '-1' (a whole number from 0 to 1000000)"},
    {"frame 3 touch 1 down 0", "bad.txt:1: missing y"},
    {"frame 3 mouse down 9", "bad.txt:1: bad mouse button '9' (a whole number from 0 to 4)"},
    {"frame 3 screen 0 100", "bad.txt:1: bad screen width '0' (a whole number from 1 to 16384)"},
    {"frame 3-4 close", "bad.txt:1: 'close' takes a single frame, not a range"},
    {"frame 3 close now", "bad.txt:1: unexpected 'now'"},
    {"frame 1-2000000 scroll 1", "bad.txt:1: the script expands to more than 1000000 actions"},
    {"frame 1 key W\n\n# fine so far\nframe 2 stick 0 5", "bad.txt:4: stick x and y must be within -1..1"},
};

TEST(ScriptedInputLines, BadLinesNameFileAndLine) {
    for (const BadCase& c : kBad) {
        SCOPED_TRACE(c.script);
        auto parsed = host::ScriptedInput::parse(c.script, "bad.txt");
        // EXPECT and not ASSERT, so that one wrong row does not hide the others.
        EXPECT_FALSE(parsed);
        EXPECT_EQ(parsed.error, c.error);
    }
}

// The message quotes the bad line's bytes: none of them reaches the terminal raw.
TEST(ScriptedInputLines, BytesQuotedFromABadLineAreEscaped) {
    struct Case {
        // A `std::string` because one script contains a zero byte, which would end a plain C
        // string early. That row passes its length: "frame 3 " is 8 bytes, and a, the zero and b
        // make 11.
        std::string script;
        const char* error;
    };
    const Case cases[] = {
        {"frame 3 \x1b[2Jjump", "bad.txt:1: unknown command '\\x1b[2Jjump'"},
        {"frame 3 joystick \x07 0", "bad.txt:1: bad x '\\x07'"},
        {"frame 3 key\x7f", "bad.txt:1: unknown command 'key\\x7f'"},
        {"frame 3 \xff\xfe", "bad.txt:1: unknown command '\\xff\\xfe'"},
        {"frame 3 \xc2\x9bZ", "bad.txt:1: unknown command '\\u009bZ'"},
        {std::string("frame 3 a\0b", 11), "bad.txt:1: unknown command 'a\\x00b'"},
        {"frame 3 caf\xc3\xa9", "bad.txt:1: unknown command 'caf\xc3\xa9'"},  // valid UTF-8 stays
    };
    for (const Case& c : cases) {
        // Traces the expected message and not the script, so the trace itself prints no raw
        // control bytes.
        SCOPED_TRACE(c.error);
        auto parsed = host::ScriptedInput::parse(c.script, "bad.txt");
        EXPECT_FALSE(parsed);
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(ScriptedInputFiles, LoadsAFileAndRefusesBadOnes) {
    std::string dir = HATCHWAY_TEST_DATA "/input/";
    auto good = host::ScriptedInput::load(dir + "joystick_walk.txt");
    ASSERT_TRUE(good) << good.error;
    EXPECT_EQ(good.script->source(), dir + "joystick_walk.txt");
    // One more than the tap's frame 100: the last frame counts the releases a line expands to, not
    // only the frames written in the file.
    EXPECT_EQ(good.script->lastFrame(), 101);  // the tap's release

    auto bad = host::ScriptedInput::load(dir + "bad_command.txt");
    // The path as given to `load` stands in front of the line number.
    EXPECT_EQ(bad.error, dir + "bad_command.txt:3: unknown command 'jump'");

    auto missing = host::ScriptedInput::load(dir + "no_such_file.txt");
    // No line was read, so the message has the path but no line number.
    EXPECT_EQ(missing.error, dir + "no_such_file.txt: cannot be read");
}

}  // namespace
