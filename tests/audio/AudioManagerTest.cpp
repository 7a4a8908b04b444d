// The audio manager: its pool (reused last-in first-out, grown to the peak, never holding a
// caller's source), the per-frame sweep that returns sources when their sound ends, the stops, and
// the sound switch.
#include <gtest/gtest.h>

#include "AudioFixture.h"

namespace {

class AudioManagerTest : public testing_support::AudioFixture {};

TEST_F(AudioManagerTest, AOneShotIsReleasedInTheFirstFrameAfterItEndsAndItsSourceReused) {
    Vantor::BasicAudioSO& a = asset({0.1f});
    manager().play(&a);
    host::AudioSource* first = a.source();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->outputAudioMixerGroup(), _mixer.group("Master"));
    // Pooled sources are components of the object handed over as `_audioParent`, which is why the
    // component count at the end of this test measures the size of the pool.
    EXPECT_EQ(&first->gameObject(), _sources);
    EXPECT_EQ(tracked(), 1u);
    EXPECT_EQ(inUse(), 1u);
    frames(6);  // the 0.1 s clip plays through frame 6 and is silent from then on
    EXPECT_FALSE(first->isPlaying());
    EXPECT_EQ(tracked(), 1u);  // the sweep of frame 6 ran before the clip ran out
    // The sweep of frame 7 is the first to find the source silent; it drops the entry and puts the
    // source on the free stack.
    frames(1);
    EXPECT_EQ(tracked(), 0u);
    EXPECT_EQ(inUse(), 0u);
    EXPECT_EQ(topOfFree(), first);
    manager().play(&a);
    EXPECT_EQ(a.source(), first);
    EXPECT_EQ(_sources->components().size(), 2u);  // the transform and the one pooled source
}

TEST_F(AudioManagerTest, TheLastSourceReturnedIsTheFirstReused) {
    Vantor::BasicAudioSO& longOne = asset({5}, "long");
    Vantor::BasicAudioSO& shortOne = asset({0.1f}, "short");
    manager().play(&longOne);
    manager().play(&shortOne);
    host::AudioSource* sLong = longOne.source();
    host::AudioSource* sShort = shortOne.source();
    ASSERT_NE(sLong, sShort);
    // An explicit stop returns its source at once, so the long sound's source lies at the bottom
    // of the free stack. The short clip lasts 6 frames and is swept in the 7th, which puts its
    // source on top; the 8th frame is spare.
    manager().stop(&longOne);  // returned first
    frames(8);                 // the short one ends and is returned last
    ASSERT_EQ(freeCount(), 2u);
    // Asking with null takes a source from the pool and moves it from the free list to the in-use
    // list, so two calls leave 0 free and 2 in use.
    EXPECT_EQ(manager().generateAudioSourceIfNeeded(nullptr), sShort);
    EXPECT_EQ(manager().generateAudioSourceIfNeeded(nullptr), sLong);
    EXPECT_EQ(freeCount(), 0u);
    EXPECT_EQ(inUse(), 2u);
}

TEST_F(AudioManagerTest, TheModeSetsTheSpatialBlend) {
    Vantor::BasicAudioSO& a = asset({1});
    manager().play(&a, true);
    EXPECT_FLOAT_EQ(a.source()->spatialBlend(), 1.0f);
    // The stop puts the source on top of the free stack, and the next play takes that same source
    // again. Its blend is still 1 from the first play, so the 0 expected below shows that a play
    // writes the value in both modes.
    manager().stop(&a);
    manager().play(&a, false);
    EXPECT_FLOAT_EQ(a.source()->spatialBlend(), 0.0f);
}

TEST_F(AudioManagerTest, ACallersSourceIsTrackedOnceAndNeverPooled) {
    Vantor::BasicAudioSO& a = asset({0.1f});
    host::AudioSource& own = ownSource();
    a.play(&own);
    // Playing again on the same source must not add a second entry, or the sweep would later
    // handle one source twice.
    a.play(&own);
    EXPECT_EQ(tracked(), 1u);
    manager().stop(&a, &own);
    EXPECT_FALSE(own.isPlaying());
    EXPECT_EQ(freeCount(), 0u);
    // The explicit stop above is one way a play ends; this time the clip runs out and the sweep
    // ends it. Neither may put the caller's source in the free list, where another sound could
    // take it.
    a.play(&own);
    frames(8);
    EXPECT_EQ(tracked(), 0u);
    EXPECT_EQ(freeCount(), 0u);
    EXPECT_EQ(inUse(), 0u);
}

TEST_F(AudioManagerTest, ALoopingSoundStaysTrackedUntilItIsStopped) {
    Vantor::BasicAudioSO& a = asset({0.1f});
    a._loop = true;
    manager().play(&a);
    host::AudioSource* s = a.source();
    // 60 frames are one second, ten times the clip's length, so a play that did not loop would
    // have been swept long before.
    frames(60);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(tracked(), 1u);
    a.stop();
    EXPECT_FALSE(s->isPlaying());
    frames(1);
    EXPECT_EQ(tracked(), 0u);
    EXPECT_EQ(topOfFree(), s);
}

TEST_F(AudioManagerTest, TwoQuickPlaysOfOneAssetUseTwoSourcesAndStopReachesTheLater) {
    Vantor::BasicAudioSO& a = asset({0.5f});
    manager().play(&a);
    host::AudioSource* earlier = a.source();
    // The first source is still in use, so the second play gets a new one and the asset is bound
    // to that instead. A stop that names no source follows this binding.
    manager().play(&a);
    host::AudioSource* later = a.source();
    ASSERT_NE(earlier, later);
    manager().stop(&a);
    EXPECT_FALSE(later->isPlaying());
    EXPECT_EQ(a.source(), nullptr);
    EXPECT_EQ(topOfFree(), later);
    EXPECT_TRUE(earlier->isPlaying());  // released by the sweep once it ends
    // 0.5 s are 30 frames, and one more lets the sweep see the silence. The earlier play is
    // released although the asset is no longer bound to its source, because the source is tracked
    // with the play.
    frames(31);
    EXPECT_FALSE(earlier->isPlaying());
    EXPECT_EQ(tracked(), 0u);
    EXPECT_EQ(freeCount(), 2u);
}

// Naming a source makes the stop act on that play instead of on the asset's binding. Stopping the
// bound source here would return the earlier one to the pool while it still sounds.
TEST_F(AudioManagerTest, StoppingAPlayOnASourceStopsThatSourceBeforeItGoesBackToThePool) {
    Vantor::BasicAudioSO& a = asset({5});
    manager().play(&a);
    host::AudioSource* earlier = a.source();
    manager().play(&a);
    host::AudioSource* later = a.source();
    // The asset is bound to the later source; stopping the earlier play must silence it too.
    manager().stop(&a, earlier);
    EXPECT_FALSE(earlier->isPlaying());
    EXPECT_EQ(topOfFree(), earlier);
    EXPECT_EQ(a.source(), later);  // the asset stays bound
}

TEST_F(AudioManagerTest, SoundOffStopsEveryPlayReturnsTheSourcesAndEmptiesTheListNextFrame) {
    Vantor::BasicAudioSO& a = asset({5}, "a");
    Vantor::BasicAudioSO& b = asset({5}, "b");
    Vantor::BasicAudioSO& c = asset({5}, "c");
    for (auto* x : {&a, &b, &c}) manager().play(x);
    manager().play(&a);  // a second play of `a`: its asset is bound to this one only
    std::vector<host::AudioSource*> sources;
    // Copied before the switch, because turning the sound off empties the in-use list and these
    // sources could no longer be reached through it.
    for (const auto& s : manager().inUseAudioSources()) sources.push_back(s.get());
    ASSERT_EQ(sources.size(), 4u);
    // Sent as an event rather than by calling the setter, so the manager's subscription is tested
    // together with the stop.
    sendSoundState(false);
    EXPECT_FALSE(manager().isSoundOn());
    for (host::AudioSource* s : sources) EXPECT_FALSE(s->isPlaying()) << "every play's own source is stopped";
    EXPECT_EQ(inUse(), 0u);
    EXPECT_EQ(freeCount(), 4u);
    frames(1);
    EXPECT_EQ(tracked(), 0u);
}

TEST_F(AudioManagerTest, WhileSoundIsOffPlaysTakeNoSourceAndTrackNothing) {
    Vantor::BasicAudioSO& a = asset({1});
    host::AudioSource& own = ownSource();
    manager().setIsSoundOn(false);
    manager().play(&a);
    a.play(&own);
    EXPECT_EQ(tracked(), 0u);
    // A source created by the manager would be in one of the two lists, so a sum of 0 shows that
    // none was even made.
    EXPECT_EQ(inUse() + freeCount(), 0u);
    EXPECT_FALSE(own.isPlaying());
    manager().setIsSoundOn(true);  // restarts nothing
    frames(1);
    EXPECT_FALSE(own.isPlaying());
    manager().play(&a);
    EXPECT_TRUE(a.source()->isPlaying());
}

TEST_F(AudioManagerTest, IsPlayingAsksTheBoundSource) {
    Vantor::BasicAudioSO& a = asset({0.1f});
    // Before its first play the asset has no bound source, and the answer is then a plain false.
    EXPECT_FALSE(manager().isPlaying(&a));
    manager().play(&a);
    EXPECT_TRUE(manager().isPlaying(&a));
    frames(8);
    EXPECT_FALSE(manager().isPlaying(&a));
}

TEST_F(AudioManagerTest, TheMasterVolumeIsSetBeforeTheFirstFrame) {
    float db = 0;
    ASSERT_TRUE(_mixer.getFloat("MasterVolume", db));
    EXPECT_FLOAT_EQ(db, 0.0f);
    frames(1);
    ASSERT_TRUE(_mixer.getFloat("MasterVolume", db));
    // 10 dB alone would raise the amplitude about 3.16 times. The effective gain of 1 below shows
    // that the mixer takes the same amount off again.
    EXPECT_FLOAT_EQ(db, 10.0f);
    EXPECT_FLOAT_EQ(_mixer.group("Master")->effectiveGain(), 1.0f);  // exactly the headroom
}

TEST_F(AudioManagerTest, DisablingTheManagerStopsEverythingAndItStopsListening) {
    Vantor::BasicAudioSO& a = asset({5});
    manager().play(&a);
    host::AudioSource* s = a.source();
    manager().setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    // The manager must ignore this event. Had it still been listening, isSoundOn() would now be
    // false.
    sendSoundState(false);
    EXPECT_TRUE(manager().isSoundOn());
}

TEST_F(AudioManagerTest, AnElementNamesItsAssetAndItsSourcesClip) {
    Vantor::BasicAudioSO& a = asset({1}, "chirp");
    manager().play(&a);
    ASSERT_EQ(tracked(), 1u);
    // The first name comes from the asset and the second from the clip on the source; the fixture
    // numbers clips from 1, hence "chirp1".
    EXPECT_EQ(manager().playingAudioElements()[0].ToString(), "AudioSO: 'chirp', AudioSource: 'chirp1'");
}

TEST_F(AudioManagerTest, StoppingTheShovelLoopNamesTheClipItStops) {
    Vantor::BasicAudioSO& a = asset({1}, "ShovelDigLoop");
    // Clips play in list order, so the three rounds stop the foundation, the explosion and the
    // other clip in turn. Each of the two lines checked below is therefore expected exactly once.
    a._clips = {clip(1, "bonus_golds_foundation"), clip(1, "bonus_golds_explosion"), clip(1, "other")};
    for (int i = 0; i < 3; ++i) {
        manager().play(&a);
        manager().stop(&a);
    }
    EXPECT_EQ(log().count(host::LogLevel::Info, "ShovelDigLoop::bonus_golds_foundation"), 1);
    EXPECT_EQ(log().count(host::LogLevel::Info, "ShovelDigLoop::bonus_golds_explosion"), 1);
}

// AudioFixture would supply a mixer with a "Master" group, so this test builds a bare world. The
// object is active when the component is added, so Awake runs inside addComponent and the message
// can be checked straight away.
TEST(AudioManagerAwake, AMixerWithoutMasterIsReported) {
    testing_support::LogCapture log;
    host::World world;
    world.createScene("Test");
    world.createObject("Audio")->addComponent<Vantor::AudioManager>();
    EXPECT_TRUE(log.has("[AudioManager::Awake] could not found 'Master' group in audio mixer!"));
}

}  // namespace
