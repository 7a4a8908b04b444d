// The game heard through the loopback device, as `hatchway --headless --audio-out` hears it: the
// music fades in under play, the first level's completion is loud, and with sound switched off in
// the save every block is silent, through a level change too.
#include <gtest/gtest.h>

#include "SoundSession.h"
#include "audio/AudioManager.h"
#include "audio/GameMusic.h"

namespace {

using testing_support::SoundSession;

TEST(GameSounds, TheMusicFadesInAndTheFirstLevelsCompletionIsHeard) {
    SoundSession game(SoundSession::Options::autoplaying());
    ASSERT_TRUE(game.ok()) << game.error();
    game.frames(900);
    ASSERT_FALSE(game.completedFrames().empty()) << "the first level was not completed";
    const int done = game.completedFrames().front();
    EXPECT_LT(game.peak(2, 30), game.peak(150, 300));  // the fade-in rises
    const int before = game.peak(done - 90, done - 45);
    const int after = game.peak(done, done + 45);
    EXPECT_GT(before, 0) << "the music plays under the game";
    EXPECT_GT(after, 2 * before) << "the completion sounds over the music";
    EXPECT_LT(game.peak(1, 900), 32767) << "the mix never clips";
}

TEST(GameSounds, WithSoundSwitchedOffInTheSaveEveryBlockIsSilentThroughALevelChange) {
    SoundSession game(SoundSession::Options::autoplaying(false));
    ASSERT_TRUE(game.ok()) << game.error();
    game.frames(900);
    ASSERT_GE(game.loadedFrames().size(), 2u) << "the run should reach the next level";
    EXPECT_EQ(game.peak(1, 900), 0);
    auto* manager = Vantor::AudioManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->isSoundOn());
    EXPECT_TRUE(manager->playingAudioElements().empty());
    auto* music = game.world().findObjectOfType<GameMusic>();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->playing());
}

}  // namespace
