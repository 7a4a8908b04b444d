// The developer control panel in the shipped start scene: the three-finger hold, the level and
// ads display, the level bound, the save reset, a scripted open-and-reset, and no database.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "HeadlessWorld.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/input/InputSystem.h"
#include "host/input/ScriptedInput.h"
#include "persistence/BaseDatabase.h"
#include "ui/ControlPanelController.h"

namespace {

// Loads the shipped Main scene into a headless world and finds the panel in it. The tests feed
// fingers, keys or a script into the world's input, advance whole frames, and read the result from
// the panel, its data and the save file on disk.
class ControlPanelTest : public testing_support::HeadlessWorld {
protected:
    void SetUp() override {
        // Probed before anything is loaded, so a checkout without the assets skips these tests
        // instead of failing them.
        if (!host::AssetDatabase::readFile("scenes/Main.json")) GTEST_SKIP() << "assets/scenes/Main.json is missing";
        host::installContentLoader();
        ASSERT_TRUE(world().loadScene("Main"));
        frames(1);
        panel = world().findObjectOfType<ControlPanelController>();
        ASSERT_NE(panel, nullptr);
    }
    // GoogleTest calls this after a skipped or failed SetUp too, so nothing here may rely on panel
    // being set.
    void TearDown() override {
        world().quit();
        host::AssetDatabase::unloadAll();
    }
    host::InputFeed& feed() { return world().input().feed(); }
    // An unset label reads as an empty string, so the comparison fails with a message rather than
    // on a null access.
    std::string levelLabel() { return panel->levelText ? panel->levelText->text() : ""; }
    std::string savePath() { return _dataDir.path() + "/savedata/DataSO_0.sdata"; }

    // Belongs to the loaded scene. After a reload it has to be looked up again, as the scripted
    // test does.
    ControlPanelController* panel = nullptr;
};

// Fingers down (id, x, y in pixels, screen 540 x 960), held for `frames`; then an optional lift
// of finger 0 for one frame, put down again, and `after` more frames.
struct HoldCase {
    // Becomes the suffix of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<host::Vec2> fingers;
    int frames;
    bool lift;
    int after;
    bool shown;
};

class ThreeFingers : public ControlPanelTest, public testing::WithParamInterface<HoldCase> {};

// The position of a finger in the list is its touch id. With a lift after 40 frames, 59 more leave
// the panel closed and 60 open it, so the first 40 count for nothing.
TEST_P(ThreeFingers, HoldCountsFrames) {
    const HoldCase& c = GetParam();
    for (std::size_t i = 0; i < c.fingers.size(); ++i) feed().touchDown(std::int64_t(i), c.fingers[i]);
    frames(c.frames);
    if (c.lift) {
        feed().touchUp(0, c.fingers[0]);
        frames(1);
        feed().touchDown(0, c.fingers[0]);
        frames(c.after);
    }
    EXPECT_EQ(panel->panelShown(), c.shown);
}

// The y axis points up and the middle of the 960 pixel screen is 480, so the lowest finger, at
// 700, is still in the upper half.
const std::vector<host::Vec2> kUpper{{100, 900}, {270, 800}, {440, 700}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ThreeFingers,
    testing::Values(HoldCase{"FiftyNineFramesDoNothing", kUpper, 59, false, 0, false},
                    HoldCase{"SixtyFramesOpen", kUpper, 60, false, 0, true},
                    HoldCase{"LiftedFingerRestarts", kUpper, 40, true, 59, false},
                    HoldCase{"LiftedFingerThenSixtyOpen", kUpper, 40, true, 60, true},
                    HoldCase{"OneInTheLowerHalfNever", {{100, 900}, {270, 800}, {440, 300}}, 200, false, 0, false},
                    HoldCase{"OnTheMiddleLineIsNotAbove", {{100, 900}, {270, 800}, {440, 480}}, 200, false, 0, false},
                    HoldCase{
                        "FourFingersNever", {{100, 900}, {200, 900}, {300, 900}, {400, 900}}, 200, false, 0, false},
                    HoldCase{"TwoFingersNever", {{100, 900}, {200, 900}}, 200, false, 0, false}),
    [](const testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// The count starts over after each toggle: frame 60 opens the panel and frame 120 closes it.
TEST_F(ControlPanelTest, F12HeldSixtyFramesTogglesOnTheDesktop) {
    feed().keyDown("F12");
    frames(59);
    EXPECT_FALSE(panel->panelShown());
    frames(1);
    EXPECT_TRUE(panel->panelShown());
    frames(60);
    EXPECT_FALSE(panel->panelShown()) << "held on, it toggles again every 60 frames";
}

// The level stays between 1 and the largest 32-bit value: 1 - 5 = -4 comes out as 1, and kMax - 1
// + 5, which does not fit an int, comes out as kMax.
TEST_F(ControlPanelTest, IncreaseLevelShowsAndSavesTheBoundedLevel) {
    struct Case {
        int level, add, expected;
    };
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {{4, 1, 5}, {1, -5, 1}, {kMax - 1, 5, kMax}, {3, std::numeric_limits<int>::min(), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Removed on each pass, so that the file found below was written by this very call.
        std::filesystem::remove(savePath());
        panel->data->level = c.level;
        panel->increaseLevel(c.add);
        EXPECT_EQ(panel->data->level, c.expected);
        EXPECT_EQ(levelLabel(), "Level: " + std::to_string(c.expected));
        EXPECT_TRUE(std::filesystem::exists(savePath())) << "every refresh writes the save files";
    }
}

TEST_F(ControlPanelTest, RefreshDoesNotFireTheToggle) {
    int fired = 0;
    panel->skipAdstoggle->onValueChanged().addListener([&](bool) { ++fired; });
    panel->data->disableAds = true;
    // The flag was written straight into the data, so it is the refresh inside increaseGold that
    // moves the toggle. The listener must not hear that move.
    panel->increaseGold(10);
    EXPECT_TRUE(panel->skipAdstoggle->isOn());
    EXPECT_EQ(fired, 0);
    panel->skipAdstoggle->setIsOn(false);  // the player's flip does reach the data
    EXPECT_FALSE(panel->data->disableAds);
}

TEST_F(ControlPanelTest, ResetSaveRestoresTheDefaultsSavesAndReloads) {
    panel->data->level = 7;
    // Adding 0 keeps the level at 7 but still refreshes, which puts the 7 into the save file
    // before the reset.
    panel->increaseLevel(0);
    int handle = world().activeScene()->handle();
    panel->resetSave();
    EXPECT_EQ(panel->data->level, 1);
    // The data is reset at once, while the new scene is looked for a frame later. Its name stays
    // the same, so only the handle tells the two apart.
    frames(1);
    EXPECT_NE(world().activeScene()->handle(), handle) << "the active scene was reloaded";
    EXPECT_EQ(world().activeScene()->name(), "Main");
}

TEST_F(ControlPanelTest, ScriptOpensThePanelAndPressesReset) {
    panel->data->level = 6;
    panel->increaseLevel(0);
    // Three fingers on the upper half from frame 5 to 70, then a tap on "Reset Save" (canvas
    // (0, 60) from the centre: pixels (270, 510) on the 540 x 960 screen).
    auto parsed = host::ScriptedInput::parse(
        "frame 5-70 touches 100 900 270 800 440 700\n"
        "frame 80 pointer 270 510\n",
        "panel.txt");
    ASSERT_TRUE(parsed) << parsed.error;
    world().input().setScript(std::move(*parsed.script));
    while (world().time().frameCount < 70) frames(1);
    // Frames 5 to 70 are more than the 60 that open the panel and fewer than the 120 that would
    // close it again.
    EXPECT_TRUE(panel->panelShown());
    EXPECT_EQ(levelLabel(), "Level: 6");
    while (world().time().frameCount < 85) frames(1);
    auto* db = Vantor::BaseDatabase::instance();
    ASSERT_NE(db, nullptr);
    auto* reloaded = world().findObjectOfType<ControlPanelController>();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->data->level, 1);
    EXPECT_EQ(reloaded->levelText->text(), "Level: 1");
}

// Separate from ControlPanelTest because that one loads the Main scene; here the world holds only
// what the test makes.
class ControlPanelWithoutDatabase : public testing_support::HeadlessWorld {};

// A level still at 4 shows that neither call went through: an increase would give 5 and a reset 1.
TEST_F(ControlPanelWithoutDatabase, OperationsLogAndChangeNothing) {
    host::GameObject* go = make("Control Panel");
    auto* cp = go->addComponent<ControlPanelController>();
    auto data = std::make_unique<DataSO>();
    data->level = 4;
    cp->data = data.get();
    frames(1);
    cp->increaseLevel(1);
    EXPECT_EQ(data->level, 4);
    cp->resetSave();
    EXPECT_EQ(data->level, 4);
    EXPECT_GE(log().countContaining("[ControlPanelController::increaseLevel]"), 1);
    EXPECT_GE(log().countContaining("[ControlPanelController::resetSave]"), 1);
}

}  // namespace
