// The mix as OpenAL Soft's loopback device renders it, one block per frame: silence before a play,
// the clip's energy while it plays, silence after; gains from the mixer; 3-D placement; and the
// recording of the blocks into a WAV file. Needs no sound card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AudioTestClips.h"
#include "HeadlessWorld.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioSource.h"
#include "host/audio/AudioSystem.h"
#include "host/files/Files.h"

namespace {

using testing_support::sineClip;

constexpr int kRate = 48000;

struct Block {
    int leftPeak = 0;
    int rightPeak = 0;
    std::size_t frames = 0;
    int peak() const { return std::max(leftPeak, rightPeak); }
};

class LoopbackRender : public testing_support::HeadlessWorld {
protected:
    void SetUp() override {
        auto device = host::openLoopbackAudioDevice(kRate);
        if (!device) GTEST_SKIP() << "OpenAL Soft's loopback device is not available";
        audio().setDevice(std::move(device));
    }
    host::AudioSystem& audio() { return host::AudioSystem::of(world()); }
    host::AudioSource& speaker(host::AudioClip& clip, const char* name = "Speaker") {
        auto* s = make(name)->addComponent<host::AudioSource>();
        s->setPlayOnAwake(false);
        s->setClip(&clip);
        return *s;
    }
    // Runs one frame and measures the block it rendered.
    Block frame() {
        frames(1);
        std::size_t count = 0;
        const std::int16_t* samples = audio().device().renderedSamples(count);
        Block b;
        b.frames = count / 2;
        for (std::size_t i = 0; i + 1 < count; i += 2) {
            b.leftPeak = std::max(b.leftPeak, std::abs(int(samples[i])));
            b.rightPeak = std::max(b.rightPeak, std::abs(int(samples[i + 1])));
        }
        return b;
    }
    // The loudest block of the next `n` frames.
    int peakOver(int n) {
        int peak = 0;
        for (int i = 0; i < n; ++i) peak = std::max(peak, frame().peak());
        return peak;
    }
};

TEST_F(LoopbackRender, SilenceBeforeAPlayTheClipsEnergyWhileItPlaysSilenceAfter) {
    auto clip = sineClip(0.2f, 48000, 0.5f);
    host::AudioSource& s = speaker(*clip);
    for (int i = 0; i < 5; ++i) {
        Block b = frame();
        EXPECT_EQ(b.frames, 800u);  // 1/60 s at 48 kHz
        EXPECT_EQ(b.peak(), 0) << "frame " << i;
    }
    s.play();
    const int playing = peakOver(6);
    // A 2-D mono source reaches both channels: well above silence, never above the clip's peak.
    EXPECT_GT(playing, int(0.5f * 32767 * 0.3f));
    EXPECT_LE(playing, int(0.5f * 32767 * 1.01f));
    frames(12);  // past the end of the 0.2 s clip
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(peakOver(3), 0);
}

TEST_F(LoopbackRender, TheMixerGroupSetsTheLevel) {
    auto clip = sineClip(1.0f, 48000, 0.5f);
    host::AudioMixer mixer;
    mixer._groups = {{"Master", "", 10}, {"Quiet", "Master", -6}, {"Off", "Master", -80}};
    mixer.build();
    struct Case {
        const char* group;  // null: not routed
        float ratio;        // of the unrouted level
    };
    const Case cases[] = {{nullptr, 1.0f}, {"Master", 1.0f}, {"Master/Quiet", 0.5012f}, {"Master/Off", 0.0f}};
    int unrouted = 0;
    for (const Case& c : cases) {
        host::AudioSource& s = speaker(*clip);
        if (c.group) s.setOutputAudioMixerGroup(mixer.group(c.group));
        s.play();
        const int peak = peakOver(10);
        if (!c.group) unrouted = peak;
        EXPECT_NEAR(float(peak), c.ratio * float(unrouted), 0.02f * float(unrouted)) << (c.group ? c.group : "none");
        world().destroyImmediate(&s.gameObject());
    }
    EXPECT_GT(unrouted, 0);
}

TEST_F(LoopbackRender, ASpatialSourceIsHeardFromItsSideOfTheListener) {
    auto clip = sineClip(1.0f, 48000, 0.5f);
    make("Ears")->addComponent<host::AudioListener>();
    host::AudioSource& s = speaker(*clip);
    s.setSpatialBlend(1.0f);
    s.transform().setPosition({4, 0, 0});  // to the listener's right
    s.play();
    frames(2);
    Block b = frame();
    EXPECT_GT(b.rightPeak, b.leftPeak * 2);
    s.transform().setPosition({-4, 0, 0});
    frames(2);
    b = frame();
    EXPECT_GT(b.leftPeak, b.rightPeak * 2);
}

TEST_F(LoopbackRender, TheRecordingHoldsOneBlockPerFrame) {
    const std::string path = _dataDir.file("mix.wav");
    auto clip = sineClip(0.1f, 48000, 0.5f);
    ASSERT_TRUE(audio().record(path));
    frames(10);
    speaker(*clip).play();
    frames(20);
    ASSERT_TRUE(audio().finishRecording());
    auto bytes = host::Files::readAll(path);
    ASSERT_TRUE(bytes);
    std::string error;
    auto recorded = host::AudioClip::decode(*bytes, path, error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_EQ(recorded->frequency(), kRate);
    EXPECT_EQ(recorded->channels(), 2);
    ASSERT_EQ(recorded->frameCount(), 30 * 800);
    const auto& samples = recorded->samples();
    auto peakOf = [&](int fromFrame, int toFrame) {
        int peak = 0;
        for (int i = fromFrame * 1600; i < toFrame * 1600; ++i)
            peak = std::max(peak, std::abs(int(samples[std::size_t(i)])));
        return peak;
    };
    EXPECT_EQ(peakOf(0, 10), 0);
    EXPECT_GT(peakOf(10, 17), 3000);
    EXPECT_EQ(peakOf(20, 30), 0);
    EXPECT_TRUE(log().has("[AudioSystem::finishRecording] " + path + ": 24000 frames at 48000 Hz"));
}

TEST(AudioSystem, RecordingNeedsADeviceThatRenders) {
    testing_support::LogCapture log;
    host::AudioSystem audio;  // the null device
    EXPECT_FALSE(audio.record("/tmp/never-written.wav"));
    EXPECT_EQ(log.errors(), 1);
}

}  // namespace
