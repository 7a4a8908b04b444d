// Music assets: a play sets the source up, fades run as tweens with their diagnostic traces, and a
// clip named by resource is loaded once.
#include <gtest/gtest.h>

#include <fstream>

#include "AudioFixture.h"
#include "audio/MusicSO.h"
#include "host/audio/WavFile.h"
#include "host/content/AssetDatabase.h"
#include "host/files/Files.h"

namespace {

// The fixture's asset plays a 10-second clip, longer than any run below, at volume 1 and pitch
// 1.25. A test that wants another volume sets the field before play(), which hands the asset's
// values to the source.
class MusicSOTest : public testing_support::AudioFixture {
protected:
    MusicSOTest() {
        music._music = clip(10.0f, "theme");
        music._volume = 1.0f;
        music._pitch = 1.25f;
    }
    // Counting by fragment lets a trace be matched by its prefix whatever volume is printed after
    // it.
    int lines(const char* fragment) { return log().countContaining(fragment); }
    Vantor::MusicSO music;
};

TEST_F(MusicSOTest, PlaySetsClipVolumePitchAndLoopAndStarts) {
    host::AudioSource& s = ownSource();
    music._volume = 0.7f;
    music.play(&s);
    EXPECT_EQ(s.clip(), music.music());
    EXPECT_FLOAT_EQ(s.volume(), 0.7f);
    EXPECT_FLOAT_EQ(s.pitch(), 1.25f);
    EXPECT_TRUE(s.loop());
    EXPECT_TRUE(s.isPlaying());
    music.pause(&s);
    EXPECT_FALSE(s.isPlaying());
    music.resume(&s);
    EXPECT_TRUE(s.isPlaying());
    music.stop(&s);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(MusicSOTest, FadeInStartsAtZeroAndEndsAtTheAssetsVolume) {
    host::AudioSource& s = ownSource();
    music.play(&s);
    // 0.8 is neither the fade's start (0) nor its end (1), so a volume left untouched fails both
    // checks.
    s.setVolume(0.8f);
    bool completed = false;
    music.fadeIn(1.0f, &s, [&] { completed = true; });
    EXPECT_FLOAT_EQ(s.volume(), 0.0f);
    EXPECT_TRUE(log().has("************ FadeIn Volume: 0"));
    // Half of the one-second fade is 30 frames. InExpo gives 2^(10 * (0.5 - 1)), about 0.03, at
    // that point, so the value is above zero yet far below the 0.5 of a linear rise.
    runFor(0.5);
    EXPECT_GT(s.volume(), 0.0f);
    EXPECT_LT(s.volume(), 0.5f);  // InExpo: most of the rise comes at the end
    // 0.5 s and 0.6 s add up to 1.1 s, six frames past the fade's end.
    runFor(0.6);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(lines("************ FadeIn Completed music: theme Volume: 1"), 1);
}

TEST_F(MusicSOTest, TheFadeInTraceEndsWithTheFadeEvenBelowTheSourcesOldVolume) {
    host::AudioSource& s = ownSource();
    music._volume = 0.5f;
    music.play(&s);
    // The old volume lies above the asset's 0.5, so the fade never reaches 0.8. A trace that
    // waited for the old volume would go on logging through the whole 3 s run.
    s.setVolume(0.8f);
    music.fadeIn(0.5f, &s);
    runFor(3.0);
    EXPECT_FLOAT_EQ(s.volume(), 0.5f);
    EXPECT_EQ(lines("************ FadeIn Completed music:"), 1);
    // One line per frame of the half-second fade at most, then nothing more.
    const int during = lines("************ FadeIn Volume:");
    // Half a second is 30 frames. The fadeIn() call itself logs one more line before any frame
    // runs, and one is left to spare.
    EXPECT_LE(during, 32);
    frames(30);
    EXPECT_EQ(lines("************ FadeIn Volume:"), during);
}

TEST_F(MusicSOTest, FadeOutWithoutACallbackStopsTheSourceAtZero) {
    host::AudioSource& s = ownSource();
    music.play(&s);
    music.fadeOut(0.5f, &s);
    // Its trace aims at the volume the fade started from, so it reports completion at once.
    EXPECT_EQ(lines("************ FadeOut Completed music: theme Volume: 1"), 1);
    // The completion trace does not mean the fade is over: the source plays on until the tween
    // reaches zero half a second later.
    EXPECT_TRUE(s.isPlaying());
    runFor(0.6);
    EXPECT_FLOAT_EQ(s.volume(), 0.0f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(MusicSOTest, ASourceDestroyedDuringAFadeEndsItQuietly) {
    host::AudioSource& s = ownSource();
    music.play(&s);
    bool completed = false;
    music.fadeIn(1.0f, &s, [&] { completed = true; });
    frames(5);
    // Destroying the owner takes the source with it, so `s` must not be used below. The 2 s run
    // passes the point where the one-second fade would have called back.
    world().destroy(&s.gameObject());
    runFor(2.0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(lines("FadeIn Completed"), 0);
    EXPECT_EQ(log().errors(), 0);
}

TEST_F(MusicSOTest, NullSourcesAreIgnored) {
    music.play(nullptr);
    music.stop(nullptr);
    music.fadeIn(1.0f, nullptr);
    music.fadeOut(1.0f, nullptr);
    // Two frames give work put off to a later frame the chance to log its error.
    frames(2);
    EXPECT_EQ(log().errors(), 0);
}

// Points the asset database at a temporary directory. The destructor body runs before _assets is
// destroyed, so the clips are unloaded and the root is cleared while the directory still exists.
class MusicResourceTest : public MusicSOTest {
protected:
    MusicResourceTest() { host::AssetDatabase::setRoot(_assets.path()); }
    ~MusicResourceTest() override {
        host::AssetDatabase::unloadAll();
        host::AssetDatabase::setRoot({});
    }
    // Writes one second of a constant level: 8000 samples at 8000 Hz. It returns void because the
    // ASSERT macros need that, and a failed one leaves only this helper, not the calling test.
    void writeClip(const char* name) {
        host::Files::createDirectories(_assets.file("audio"));
        host::WavWriter w;
        ASSERT_TRUE(w.open(_assets.file(std::string("audio/") + name + ".wav"), 1, 8000));
        std::vector<std::int16_t> samples(8000, 1000);
        w.write(samples.data(), samples.size());
        ASSERT_TRUE(w.close());
    }
    TempDir _assets;
};

TEST_F(MusicResourceTest, AnEmptyClipIsLoadedFromAudioByNameOnceItExists) {
    Vantor::MusicSO m;
    m._assetName = "theme";
    EXPECT_EQ(m.assetFullPath(), "Audio/theme");
    host::AudioSource& s = ownSource();
    m.play(&s);  // no such clip yet: the source starts with nothing to play
    EXPECT_EQ(s.clip(), nullptr);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(log().errors(), 0);
    writeClip("theme");
    // The same asset is played again after the miss, so a failed lookup must not be remembered.
    m.play(&s);
    ASSERT_NE(m.music(), nullptr);
    EXPECT_EQ(m.music()->name(), "theme");
    EXPECT_TRUE(s.isPlaying());
    // Comparing pointers shows that cache() and another play() keep the clip object already
    // loaded.
    host::AudioClip* loaded = m.music();
    m.cache();
    m.play(&s);
    EXPECT_EQ(m.music(), loaded);
}

}  // namespace
