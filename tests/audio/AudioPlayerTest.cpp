// The effect player: lookups by the first matching row, plays through the manager, the static
// entry points with and without a player.
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "audio/AudioPlayer.h"

namespace {

class AudioPlayerTest : public testing_support::AudioFixture {
protected:
    AudioPlayerTest() {
        _player = make("AudioPlayer")->addComponent<AudioPlayer>();
        // The third row repeats the first row's key, so a lookup that took the last match would
        // return "shadowed". The egg clip is short so that a test can outlast it in a few frames,
        // while the other one keeps playing.
        _player->_audioList = {{AudioFX::EggHatched, &asset({0.1f}, "egg")},
                               {AudioFX::LevelCompleted, &asset({1}, "done")},
                               {AudioFX::EggHatched, &asset({1}, "shadowed")}};
    }
    AudioPlayer* _player = nullptr;
};

TEST_F(AudioPlayerTest, PlaySFXPlaysTheFirstMatchingRow) {
    AudioPlayer::PlaySFX(AudioFX::EggHatched);
    ASSERT_EQ(tracked(), 1u);
    EXPECT_EQ(manager().playingAudioElements()[0].audioSO->name(), "egg");
    EXPECT_EQ(AudioPlayer::BringAuidoSO(AudioFX::EggHatched)->name(), "egg");
    EXPECT_TRUE(AudioPlayer::IsPlaying(AudioFX::EggHatched));
    EXPECT_FALSE(AudioPlayer::IsPlaying(AudioFX::LevelCompleted));
}

TEST_F(AudioPlayerTest, AValueWithoutARowIsLoggedAndPlaysNothing) {
    AudioPlayer::PlaySFX(AudioFX::LevelFailed);
    EXPECT_EQ(tracked(), 0u);
    EXPECT_TRUE(log().has("[AudioPlayer::playerSFX] Could not found SFX: 'LevelFailed'"));
    // The lookup itself answers null for a value that has no row, so callers have to check the
    // result before they use it.
    EXPECT_EQ(AudioPlayer::BringAuidoSO(AudioFX::LevelFailed), nullptr);
    AudioPlayer::StopSFX(AudioFX::LevelFailed);  // silently nothing
}

TEST_F(AudioPlayerTest, OnlyOnceWaitsUntilThePlayHasEnded) {
    AudioPlayer::PlaySFX(AudioFX::EggHatched, false, true);
    // The third argument asks for a single play at a time. The first one still sounds, so this
    // call takes no second source and the count stays at 1.
    AudioPlayer::PlaySFX(AudioFX::EggHatched, false, true);
    EXPECT_EQ(inUse(), 1u);
    // The 0.1 s clip is over after 6 frames and its source is back in the pool by the 7th.
    frames(8);
    AudioPlayer::PlaySFX(AudioFX::EggHatched, false, true);
    EXPECT_EQ(inUse(), 1u);
    // One source in use could also be a leftover of the first play; that it is sounding shows the
    // third call started a new one.
    EXPECT_TRUE(AudioPlayer::IsPlaying(AudioFX::EggHatched));
}

TEST_F(AudioPlayerTest, StopAllSFXStopsEveryRow) {
    AudioPlayer::PlaySFX(AudioFX::EggHatched);
    AudioPlayer::PlaySFX(AudioFX::LevelCompleted);
    AudioPlayer::StopAllSFX();
    EXPECT_FALSE(AudioPlayer::IsPlaying(AudioFX::EggHatched));
    EXPECT_FALSE(AudioPlayer::IsPlaying(AudioFX::LevelCompleted));
    // Checked without running a frame: the stops return their sources at once and do not wait for
    // the sweep.
    EXPECT_EQ(inUse(), 0u);
}

TEST_F(AudioPlayerTest, SoundOffSilencesThePlayer) {
    sendSoundState(false);
    AudioPlayer::PlaySFX(AudioFX::LevelCompleted);
    EXPECT_EQ(tracked(), 0u);
    // Neither list holds a source, so the request ended before the pool was asked for one.
    EXPECT_EQ(inUse() + freeCount(), 0u);
}

// Uses a bare world in place of the fixture, which would create a player. The static calls must
// cope with finding none, and must do so without logging an error, since a scene may simply have
// no player.
TEST(AudioPlayerStatics, WithoutAPlayerTheyAnswerFalseOrDoNothing) {
    testing_support::LogCapture log;
    host::World world;
    world.createScene("Test");
    EXPECT_FALSE(AudioPlayer::IsPlaying(AudioFX::EggHatched));
    AudioPlayer::StopAllSFX();
    AudioPlayer::PlaySFX(AudioFX::EggHatched, false, true);
    AudioPlayer::PlaySFX(AudioFX::EggHatched);
    AudioPlayer::StopSFX(AudioFX::EggHatched);
    EXPECT_EQ(AudioPlayer::BringAuidoSO(AudioFX::EggHatched), nullptr);
    EXPECT_EQ(log.errors(), 0);
}

}  // namespace
