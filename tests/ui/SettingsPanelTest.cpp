// The settings panel in the start scene: it opens from the HUD button or the keyboard, pauses the
// game while open, and its switches apply at once and are saved; switching sound off silences the
// rest of the run.
#include <gtest/gtest.h>

#include "SoundSession.h"
#include "audio/AudioManager.h"
#include "persistence/DataSO.h"
#include "ui/SettingsPanel.h"

namespace {

using testing_support::SoundSession;

SettingsPanel* panelOf(SoundSession& game) { return game.world().findObjectOfType<SettingsPanel>(); }

TEST(SettingsPanel, ATapOnTheHudButtonAndOnTheSoundSwitchTurnsSoundOffSavedAndSilent) {
    // The button at the top right, then the sound switch (screen pixels, origin bottom-left).
    SoundSession game(SoundSession::Options::scripted("frame 120 pointer 487 869\nframe 140 pointer 385 525\n"));
    ASSERT_TRUE(game.ok()) << game.error();
    // 130 frames lie between the two scripted taps, so the panel is open here and the sound switch
    // has not been touched yet.
    game.frames(130);
    SettingsPanel* panel = panelOf(game);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_FLOAT_EQ(game.world().time().timeScale, 0.0f);
    // 130 + 270 = 400 frames, the end of the range measured for silence. The two ranges leave out
    // frame 140, in which the switch is tapped.
    game.frames(270);
    EXPECT_GT(game.peak(60, 139), 0) << "music before the switch";
    EXPECT_EQ(game.peak(141, 400), 0) << "silence after it";
    EXPECT_NE(game.savedDataText().find("\"sound\":false"), std::string::npos) << game.savedDataText();
    EXPECT_FALSE(Vantor::AudioManager::instance()->isSoundOn());
}

TEST(SettingsPanel, KeysOpenItPickARowFlipItAndCloseIt) {
    SoundSession game(
        SoundSession::Options::scripted("frame 20 key Tab\n"
                                        "frame 30 key Down\n"
                                        "frame 40 key Return\n"
                                        "frame 50 key Escape\n"));
    ASSERT_TRUE(game.ok()) << game.error();
    // The checks fall between the scripted keys: frame 25 is after Tab, 35 after Down, 45 after
    // Return and 55 after Escape. Changing a step here or a frame in the script shifts what the
    // later checks see.
    game.frames(25);
    SettingsPanel* panel = panelOf(game);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->selectedRow(), 0);
    game.frames(10);
    EXPECT_EQ(panel->selectedRow(), 1);
    game.frames(10);
    // Row 1 is the vibration switch, and it is saved inverted: switched off, it reads as
    // disableHaptic true. The sound value must still be true, which shows that Return flipped the
    // selected row and not the first one.
    EXPECT_NE(game.savedDataText().find("\"disableHaptic\":true"), std::string::npos) << game.savedDataText();
    EXPECT_NE(game.savedDataText().find("\"sound\":true"), std::string::npos);
    game.frames(10);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FLOAT_EQ(game.world().time().timeScale, 1.0f);
}

TEST(SettingsPanel, SoundBackOnPlaysAgainAndTheRowsShowTheSavedValues) {
    SoundSession game(SoundSession::Options::scripted("", false));
    ASSERT_TRUE(game.ok()) << game.error();
    game.frames(5);
    SettingsPanel* panel = panelOf(game);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Vantor::AudioManager::instance()->isSoundOn());
    panel->open();
    // No key has moved the selection, so it is still on row 0.
    panel->activateSelectedRow();  // the sound row
    EXPECT_TRUE(Vantor::AudioManager::instance()->isSoundOn());
    panel->close();
    game.frames(120);
    EXPECT_GT(game.peak(60, 125), 0) << "the music starts again with its fade";
    EXPECT_NE(game.savedDataText().find("\"sound\":true"), std::string::npos);
}

TEST(SettingsPanel, ClosingRestoresTheTimeScaleItFound) {
    SoundSession game(SoundSession::Options{});
    ASSERT_TRUE(game.ok()) << game.error();
    game.frames(2);
    SettingsPanel* panel = panelOf(game);
    ASSERT_NE(panel, nullptr);
    // A scale other than 1 tells restoring the found value apart from simply setting it back to
    // normal speed.
    game.world().time().timeScale = 0.5f;
    panel->open();
    // If the second call stored the scale again, it would store the pause's 0, and closing would
    // leave the game frozen.
    panel->open();  // twice is once
    EXPECT_FLOAT_EQ(game.world().time().timeScale, 0.0f);
    panel->close();
    EXPECT_FLOAT_EQ(game.world().time().timeScale, 0.5f);
    panel->close();
    EXPECT_FLOAT_EQ(game.world().time().timeScale, 0.5f);
}

}  // namespace
