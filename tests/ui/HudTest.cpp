/*
 * Tests the HUD built from its template: the level label, the result parts, the egg counter, the
 * buttons, the joystick and the save notice. Most tests call start() to show the game menu, send
 * events through the fixture's helpers and then read texts and visibility back by object path. The
 * manager holds the egg counts and the data object holds the level, so both carry over from one
 * step of a test to the next. The save notice is checked by a parameterised test that makes real
 * saves fail by blocking their directory.
 */
#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "app/LevelManager.h"
#include "core/Events.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/content/ObjectTemplate.h"
#include "host/core/Registration.h"
#include "host/input/ScriptedInput.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIText.h"
#include "persistence/DataSO.h"
#include "persistence/Database.h"
#include "ui/UIGameMenuCanvas.h"
#include "ui/UIManager.h"
#include "ui/VirtualJoystick.h"

// Stands in for the game manager behind a button: counts the calls of its described method.
class ClickProbe : public host::Behaviour {
public:
    void ping() { ++calls; }
    int calls = 0;
    // The method has to be listed here because the button binding names it by the string "ping".
    BOOST_DESCRIBE_CLASS(ClickProbe, (), (ping), (), ())
};
HOST_REGISTER_COMPONENT(ClickProbe, "ClickProbe", "ClickProbe");

namespace ui_test {

using namespace testing_support;
namespace {

class HudTest : public HudFixture {};

TEST_F(HudTest, TheTemplateRegistersTheGameMenuAndInitalizeShowsIt) {
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(root->compareTag("UIParentTag"));
    EXPECT_EQ(manager->canvasOf(UIMenuType::Game), menu);
    EXPECT_FALSE(menu->gameObject().activeSelf()) << "canvases start inactive";
    start();
    EXPECT_TRUE(menu->gameObject().activeInHierarchy());
    EXPECT_EQ(log().errors(), 0) << log().dump();
    // The game flow finds the floating joystick as the player's joystick.
    auto* joystick = host::findObjectOfType<host::JoystickInput>();
    EXPECT_NE(dynamic_cast<VirtualJoystick*>(joystick), nullptr);
    // Nothing of a result shows before the level ends.
    EXPECT_EQ(results(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(HudTest, LevelEventsShowTheLevelNumberAndTheMatchingResult) {
    struct Case {
        std::vector<std::string_view> events;
        std::vector<bool> expected;  // failure, success, retry, next
    };
    // The latest result wins and replaces the earlier one: completed followed by failed shows
    // failure and retry, with success and next switched off again. Loading a level clears whatever
    // was shown.
    const Case cases[] = {
        {{Events::LEVEL_LOADED}, {false, false, false, false}},
        {{Events::LEVEL_LOADED, Events::LEVEL_COMPLETED}, {false, true, false, true}},
        {{Events::LEVEL_LOADED, Events::LEVEL_FAILED}, {true, false, true, false}},
        {{Events::LEVEL_LOADED, Events::LEVEL_COMPLETED, Events::LEVEL_FAILED}, {true, false, true, false}},
        {{Events::LEVEL_LOADED, Events::LEVEL_FAILED, Events::LEVEL_FAILED}, {true, false, true, false}},
        {{Events::LEVEL_FAILED, Events::LEVEL_LOADED}, {false, false, false, false}},
    };
    start();
    for (const Case& k : cases) {
        std::string trace;
        for (std::string_view e : k.events) {
            send(e);
            trace += std::string(e) + " ";
        }
        EXPECT_EQ(results(), k.expected) << trace;
        // Clears the results so the next case starts from nothing, and leaves the level label
        // filled in for the check after the loop.
        send(Events::LEVEL_LOADED);
    }
    EXPECT_EQ(text("Game Menu/Panel/Level Label"), "Level 3");
    // The level changes before the event goes out, so the handler already finds 12 when it
    // rewrites the label.
    data.level = 12;
    send(Events::LEVEL_LOADED);
    EXPECT_EQ(text("Game Menu/Panel/Level Label"), "Level 12");
}

TEST_F(HudTest, AHiddenGameMenuDoesNotListen) {
    start();
    manager->hide(UIMenuType::Game);
    send(Events::LEVEL_COMPLETED);
    // The completion sent while the menu was hidden must not be replayed on showing; only the one
    // sent afterwards brings up success and next.
    manager->show(UIMenuType::Game);
    EXPECT_EQ(results(), (std::vector<bool>{false, false, false, false}));
    send(Events::LEVEL_COMPLETED);
    EXPECT_EQ(results(), (std::vector<bool>{false, true, false, true}));
}

TEST_F(HudTest, TheEggCounterCountsPickupsAgainstTheAnnouncedTarget) {
    struct Case {
        std::vector<int> payloads;
        std::vector<std::string> texts;  // after each payload
    };
    // A payload of 0 adds one pickup, and any other value becomes the target and sets the count
    // back to 0. For 0, 0, 4, 0 the texts run 1/0, 2/0, 0/4, 1/4.
    const Case cases[] = {
        {{5, 0, 0}, {"0/5", "1/5", "2/5"}},           {{0}, {"1/0"}},               // a pickup before any target
        {{5, 0, 3}, {"0/5", "1/5", "0/3"}},                                         // a new target restarts the count
        {{0, 0, 4, 0}, {"1/0", "2/0", "0/4", "1/4"}}, {{-2, 0}, {"0/-2", "1/-2"}},  // any payload but 0 is a target
    };
    start();
    for (const Case& k : cases) {
        // The manager keeps its counts between cases. Without this reset the second case would go
        // on from 2/5 and show 3/5 instead of 1/0.
        manager->targetEggCount = 0;
        manager->collectedEggCount = 0;
        for (std::size_t i = 0; i < k.payloads.size(); ++i) {
            eggs(k.payloads[i]);
            EXPECT_EQ(text("Game Menu/Panel/Egg Counter/Count"), k.texts[i]) << "payload " << i;
        }
    }
}

TEST_F(HudTest, TheResultButtonsCallTheirMenuActions) {
    auto* next = part("Game Menu/Panel/Result/Result Panel/Next Button")->getComponent<host::UIButton>();
    auto* retry = part("Game Menu/Panel/Result/Result Panel/Retry Button")->getComponent<host::UIButton>();
    // These have to be fatal assertions, since the checks below index the first binding of each
    // list.
    ASSERT_EQ(next->clickBindings().size(), 1u);
    ASSERT_EQ(retry->clickBindings().size(), 1u);
    EXPECT_EQ(next->clickBindings()[0].target.get(), menu);
    EXPECT_EQ(next->clickBindings()[0].method, "onNextAction");
    EXPECT_EQ(retry->clickBindings()[0].target.get(), menu);
    EXPECT_EQ(retry->clickBindings()[0].method, "onRetryAction");
}

TEST_F(HudTest, ATapOnAShownButtonRunsItsBoundMethodAndNotTheJoystick) {
    auto* probe = make("Probe")->addComponent<ClickProbe>();
    auto* next = part("Game Menu/Panel/Result/Result Panel/Next Button")->getComponent<host::UIButton>();
    // The probe is appended after the binding from the template, so one tap can be counted without
    // running a real game action as evidence.
    next->clickBindings().push_back({probe, "ping"});
    auto* joystick = part("Game Menu/Panel/Joystick Area")->getComponent<VirtualJoystick>();
    start();
    const host::Vec2 at = centreOf("Game Menu/Panel/Result/Result Panel/Next Button");

    // Hidden: the press lands on the joystick area below.
    play(fmt::format("frame {} pointer down {} {}\nframe {} pointer up {} {}\n", ahead(1), at.x, at.y, ahead(3), at.x,
                     at.y));
    // This frame carries the press and the next two reach the release, so the joystick is checked
    // once with the finger down and once after it has lifted.
    frames(1);
    EXPECT_EQ(joystick->state, VirtualJoystickState::DEAD_ZONE);
    frames(2);
    EXPECT_EQ(probe->calls, 0);
    EXPECT_EQ(joystick->state, VirtualJoystickState::INACTIVE);

    send(Events::LEVEL_COMPLETED);
    frames(30);  // the result panel comes in
    // Measured again, because the position taken before the panel came in need not be the one
    // where it rests.
    const host::Vec2 shown = centreOf("Game Menu/Panel/Result/Result Panel/Next Button");
    // Without "down" or "up" the script line makes a whole tap: the joystick is checked after its
    // first frame, and the click is counted two frames later.
    play(fmt::format("frame {} pointer {} {}\n", ahead(1), shown.x, shown.y));
    frames(1);
    EXPECT_EQ(joystick->state, VirtualJoystickState::INACTIVE) << "the button on top took the press";
    frames(2);
    EXPECT_EQ(probe->calls, 1);
}

// The small "progress is not being saved" notice follows the database: shown after a failed save,
// hidden again after one that succeeds, and never without a database.
struct SaveNoticeCase {
    // Becomes the suffix of the test name, so it must be unique and may hold only letters, digits
    // and underscores.
    const char* name;
    bool database;
    bool saveDirectoryBlocked;  // a file where the save directory belongs
    // Needs database to be true, because the test then calls saveGame() through the pointer.
    bool unblockAndSave;        // then the file goes and the game saves again
    bool shown;
};

class HudSaveNotice : public HudTest, public ::testing::WithParamInterface<SaveNoticeCase> {};

TEST_P(HudSaveNotice, ShowsWhileSavesFail) {
    const SaveNoticeCase& c = GetParam();
    const std::string saveDir = _dataDir.path() + "/savedata";
    // The temporary stream closes at the end of the statement, so the file exists before the
    // database first tries to save.
    if (c.saveDirectoryBlocked) std::ofstream(saveDir) << "in the way";
    Database* database = nullptr;
    if (c.database) {
        host::GameObject* holder = make("Database");
        // Kept inactive until _saveData is set, because activation loads and saves at once and has
        // to find the data object in the list.
        holder->setActive(false);
        database = holder->addComponent<Database>();
        setField(*database, "_saveData",
                 std::vector<host::Ref<Vantor::BaseScriptableObject>>{host::Ref<Vantor::BaseScriptableObject>(&data)});
        holder->setActive(true);  // loads, and as no file exists, resets and saves
    }
    if (c.unblockAndSave) {
        // The file must go first, or the save would meet the same obstacle again.
        std::filesystem::remove(saveDir);
        EXPECT_TRUE(database->saveGame());
    }
    // The saves are already over when the menu is first shown, so the notice has to reflect an
    // earlier outcome and not just failures that happen while it listens.
    start();
    send(Events::LEVEL_LOADED);
    EXPECT_EQ(shown("Game Menu/Panel/Save Notice"), c.shown);
    EXPECT_EQ(text("Game Menu/Panel/Save Notice"), "progress is not being saved");
}

// The last row goes through both states: the save on activation fails, the file is removed, the
// second save succeeds and the notice must stay hidden.
const SaveNoticeCase saveNoticeCases[] = {
    {"NoDatabase", false, false, false, false},
    {"SavesWork", true, false, false, false},
    {"SavesFail", true, true, false, true},
    {"SavesWorkAgain", true, true, true, false},
};

INSTANTIATE_TEST_SUITE_P(Hud, HudSaveNotice, ::testing::ValuesIn(saveNoticeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ui_test
