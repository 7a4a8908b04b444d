// The settings panel's language row and its vibration switch, in the start scene: the row picks
// the next language, which shows once the panel closes and the scene loads again; the switch
// turns the haptic manager off and on.
#include <gtest/gtest.h>

#include "SoundSession.h"
#include "haptics/HapticManager.h"
#include "host/ui/UIText.h"
#include "localization/GameLanguages.h"
#include "localization/Localization.h"
#include "ui/SettingsPanel.h"

namespace {

using testing_support::SoundSession;

SettingsPanel* panelOf(SoundSession& game) { return game.world().findObjectOfType<SettingsPanel>(); }

// A label of the settings panel by name: other menus have labels of the same names ("Title").
std::string textOf(SoundSession& game, const char* name) {
    SettingsPanel* panel = panelOf(game);
    for (host::GameObject* go : game.world().allObjects())
        if (go->name() == name && panel && go->transform().isChildOf(panel->transform()))
            if (auto* text = go->getComponent<host::UIText>()) return text->text();
    return "(no " + std::string(name) + ")";
}

TEST(SettingsLanguageRow, PicksTheNextLanguageWhichShowsWhenThePanelCloses) {
    // Open with Tab, down to the third row, flip it twice, close.
    SoundSession game(
        SoundSession::Options::scripted("frame 20 key Tab\nframe 25 key Down\nframe 30 key Down\n"
                                        "frame 35 key Return\nframe 40 key Return\nframe 50 key Escape\n"));
    ASSERT_TRUE(game.ok()) << game.error();
    game.frames(10);
    // The language in use follows the environment's locale here; two steps on from it.
    const GameLanguages::Language& expected = GameLanguages::next(&GameLanguages::next(&GameLanguages::active()));
    const std::string titleBefore = textOf(game, "Title");
    game.frames(35);
    SettingsPanel* panel = panelOf(game);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->selectedRow(), 2);
    EXPECT_EQ(textOf(game, "Name"), expected.name);
    EXPECT_EQ(GameLanguages::chosen(), &expected) << "saved at once";
    EXPECT_EQ(textOf(game, "Title"), titleBefore) << "the rest changes when the scene loads again";
    game.frames(20);
    EXPECT_EQ(Vantor::Localization::countryCode(), expected.code);
    EXPECT_EQ(game.loadedFrames().size(), 2u) << "the scene was loaded again";
    EXPECT_FALSE(panelOf(game)->isOpen());
    // The panel's labels translate themselves when it is first shown.
    panelOf(game)->open();
    game.frames(1);
    EXPECT_EQ(textOf(game, "Title"), Vantor::Localization::localized("Settings"));
    EXPECT_NE(textOf(game, "Title"), "Settings");
    EXPECT_EQ(textOf(game, "Name"), expected.name);
    EXPECT_EQ(game.log().errors(), 0) << game.log().dump();
}

TEST(SettingsLanguageRow, TheVibrationSwitchTurnsTheHapticManagerOffAndOn) {
    SoundSession game(SoundSession::Options{});
    ASSERT_TRUE(game.ok()) << game.error();
    game.frames(2);
    SettingsPanel* panel = panelOf(game);
    Vantor::HapticManager* haptics = Vantor::HapticManager::instance();
    ASSERT_TRUE(panel && haptics);
    EXPECT_TRUE(haptics->isActive());
    panel->setVibration(false);
    EXPECT_FALSE(haptics->isActive());
    EXPECT_NE(game.savedDataText().find("\"disableHaptic\":true"), std::string::npos);
    panel->setVibration(true);
    EXPECT_TRUE(haptics->isActive());
}

}  // namespace
