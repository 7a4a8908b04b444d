// Audio sources on the null device, which keeps time: a clip ends after its length divided by its
// pitch, loops keep going, pause holds the time, and disabled sources stop.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestClips.h"
#include "HeadlessWorld.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioSource.h"
#include "host/audio/AudioSystem.h"

namespace {

using testing_support::sineClip;

class AudioSourceTest : public testing_support::HeadlessWorld {
protected:
    host::AudioSource& source(host::AudioClip& clip) {
        auto* s = make("Speaker")->addComponent<host::AudioSource>();
        s->setPlayOnAwake(false);
        s->setClip(&clip);
        return *s;
    }
    // Frames of 1/60 s until the source stops; -1 when it still plays after `limit`.
    int framesUntilSilent(host::AudioSource& s, int limit = 2000) {
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (!s.isPlaying()) return n;
        }
        return -1;
    }
};

struct TimingCase {
    const char* name;
    float length;  // seconds
    float pitch;
};

class ClipTiming : public AudioSourceTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ClipTiming, AClipEndsAfterItsLengthDividedByItsPitch) {
    const TimingCase& c = GetParam();
    auto clip = sineClip(c.length);
    host::AudioSource& s = source(*clip);
    s.setPitch(c.pitch);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // The frame in which the play starts counts; the source is silent in the frame the clip's
    // time runs out.
    const int expected = int(std::ceil(c.length / c.pitch * 60.0f - 1e-3f));
    EXPECT_EQ(framesUntilSilent(s), expected);
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipTiming,
                         ::testing::Values(TimingCase{"HalfSecondAtPitchOne", 0.5f, 1.0f},
                                           TimingCase{"HalfSecondTwiceAsFast", 0.5f, 2.0f},
                                           TimingCase{"HalfSecondAtHalfSpeed", 0.5f, 0.5f},
                                           TimingCase{"OneAndAHalfSecondsAtOnePointFive", 1.5f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, ALoopingClipPlaysOnAndWrapsItsTime) {
    auto clip = sineClip(0.25f);
    host::AudioSource& s = source(*clip);
    s.setLoop(true);
    s.play();
    frames(40);  // 0.667 s: two and a half loops
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.667f - 0.5f, 0.02f);
}

TEST_F(AudioSourceTest, PauseHoldsTheTimeAndUnPauseGoesOnFromThere) {
    auto clip = sineClip(1.0f);
    host::AudioSource& s = source(*clip);
    s.play();
    frames(30);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    const float held = s.time();
    frames(30);
    EXPECT_FLOAT_EQ(s.time(), held);
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(framesUntilSilent(s), 30);
}

TEST_F(AudioSourceTest, TheGameBeingPausedDoesNotHoldTheSound) {
    auto clip = sineClip(0.5f);
    host::AudioSource& s = source(*clip);
    world().time().timeScale = 0.0f;
    s.play();
    EXPECT_EQ(framesUntilSilent(s), 30);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrOnADisabledSource) {
    auto clip = sineClip(0.5f);
    host::AudioSource& s = source(*clip);
    s.setClip(nullptr);
    s.play();
    EXPECT_FALSE(s.isPlaying());

    s.setClip(clip.get());
    s.setEnabled(false);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log().has("Can not play a disabled audio source"));
}

TEST_F(AudioSourceTest, DisablingOrDestroyingASourceStopsIt) {
    auto clip = sineClip(1.0f);
    host::AudioSource& s = source(*clip);
    s.play();
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.setEnabled(true);
    s.play();
    host::Ref<host::AudioSource> ref(&s);
    world().destroyImmediate(&s.gameObject());
    frames(1);  // the voice is gone with the source; the next frame does not touch it
    EXPECT_FALSE(ref);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsASourceWithAClipWhenItIsEnabled) {
    auto clip = sineClip(0.5f);
    host::GameObject* go = make("Speaker");
    go->setActive(false);
    auto* s = go->addComponent<host::AudioSource>();
    s->_clip = clip.get();
    EXPECT_FALSE(s->isPlaying());
    go->setActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, TheFirstEnabledListenerHears) {
    auto* a = make("A")->addComponent<host::AudioListener>();
    auto* b = make("B")->addComponent<host::AudioListener>();
    host::AudioSystem& audio = host::AudioSystem::of(world());
    EXPECT_EQ(audio.listener(), a);
    a->setEnabled(false);
    EXPECT_EQ(audio.listener(), b);
    world().destroyImmediate(&b->gameObject());
    EXPECT_EQ(audio.listener(), nullptr);
}

}  // namespace
