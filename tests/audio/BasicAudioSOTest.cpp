// Sound-effect assets: clip sequences, the stepped and random pitch shared by regular and batch
// plays, the pitch property, and the errors and diagnostics of a play.
#include <gtest/gtest.h>

#include <set>

#include "AudioFixture.h"

namespace {

class BasicAudioSOTest : public testing_support::AudioFixture {
protected:
    // Gives "none" for a source without a clip, so a missing clip shows up as a readable mismatch
    // instead of a null access.
    std::string clipName(host::AudioSource& s) { return s.clip() ? s.clip()->name() : "none"; }
};

TEST_F(BasicAudioSOTest, SequentialClipsCycleAndTheBatchCyclesOnItsOwnIndex) {
    Vantor::BasicAudioSO& a = asset({1, 1, 1}, "c");
    // Two batch clips against three regular ones make the cycles wrap at different times: the
    // third round plays c3 but already b1 again. A shared index could not produce that order.
    a._batch = {clip(1, "b1"), clip(1, "b2")};
    host::AudioSource& s = ownSource();
    std::vector<std::string> heard;
    for (int i = 0; i < 5; ++i) {
        a.testPlay(&s);
        heard.push_back(clipName(s));
        a.testBatch(&s);
        heard.push_back(clipName(s));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"c1", "b1", "c2", "b2", "c3", "b1", "c1", "b2", "c2", "b1"}));
    // The last regular clip was c2, so without the reset the next would be c3.
    a.resetIndexes();
    a.testPlay(&s);
    EXPECT_EQ(clipName(s), "c1");
}

TEST_F(BasicAudioSOTest, RandomClipsComeFromTheList) {
    Vantor::BasicAudioSO& a = asset({1, 1, 1}, "r");
    a._randomClipPlay = true;
    host::AudioSource& s = ownSource();
    std::set<std::string> seen;
    // With even picks, the chance that 60 draws miss one of the three clips is below one in ten
    // billion, so the test does not fail by bad luck.
    for (int i = 0; i < 60; ++i) {
        a.testPlay(&s);
        seen.insert(clipName(s));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"r1", "r2", "r3"}));
    EXPECT_EQ(a.clipPlayIndex(), 0);  // random picks leave the sequence alone
}

// One row of the pitch table. The settings are applied to an asset whose range is 1 to 2, so the
// expected values are tied to that range.
struct PitchCase {
    const char* name;
    bool usePitch;
    bool randomPitch;
    int steps;
    std::vector<float> expected;  // pitches of successive regular plays; empty: random in 1..2
};

class Pitches : public BasicAudioSOTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(Pitches, SuccessivePlaysGetThesePitches) {
    const PitchCase& c = GetParam();
    Vantor::BasicAudioSO& a = asset({1});
    a._pitch = {1.0f, 2.0f};
    a._usePitch = c.usePitch;
    a._randomPitch = c.randomPitch;
    a._pitchStepCount = c.steps;
    host::AudioSource& s = ownSource();
    // Random pitches have no fixed sequence to compare with, so 30 plays are checked against the
    // bounds instead.
    const std::size_t plays = c.expected.empty() ? 30 : c.expected.size();
    for (std::size_t i = 0; i < plays; ++i) {
        a.testPlay(&s);
        if (c.expected.empty()) {
            EXPECT_GE(s.pitch(), 1.0f);
            EXPECT_LE(s.pitch(), 2.0f);
        } else {
            // The pitch is computed in float, and values such as 1.1 have no exact form there,
            // hence the small tolerance.
            EXPECT_NEAR(s.pitch(), c.expected[i], 1e-5f) << "play " << i;
        }
    }
}

// A step adds the range divided by the step count. With 4 steps over 1 to 2 that is 0.25: the
// plays get 1, 1.25, 1.5 and 1.75, and the fifth wraps to 1, so the upper bound is not reached.
// With the count taken as 1, the first step is also the last and each play gets 1.
INSTANTIATE_TEST_SUITE_P(Assets, Pitches,
                         ::testing::Values(PitchCase{"OffAlwaysTheLowerBound", false, false, 10, {1, 1, 1}},
                                           PitchCase{
                                               "SteppedClimbsAndWrapsBeforeTheTop",
                                               true,
                                               false,
                                               10,
                                               {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 1.0f}},
                                           PitchCase{"FourSteps", true, false, 4, {1.0f, 1.25f, 1.5f, 1.75f, 1.0f}},
                                           // A step count of 0 (or less) would divide by zero: it steps as 1.
                                           PitchCase{"ZeroStepsStayAtTheLowerBound", true, false, 0, {1, 1, 1}},
                                           PitchCase{"NegativeStepsStayAtTheLowerBound", true, false, -3, {1, 1}},
                                           PitchCase{"RandomWithinTheRange", true, true, 10, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Clip positions are separate for regular and batch plays, but the pitch step is common, so
// alternating the two climbs 1.0, 1.1, 1.2 without repeating a value. After three plays the
// counter stands at 3, the step the next play will use.
TEST_F(BasicAudioSOTest, RegularAndBatchPlaysShareThePitchStep) {
    Vantor::BasicAudioSO& a = asset({1});
    a._batch = {clip(1, "b")};
    a._pitch = {1.0f, 2.0f};
    a._usePitch = true;
    host::AudioSource& s = ownSource();
    a.testPlay(&s);
    EXPECT_NEAR(s.pitch(), 1.0f, 1e-5f);
    a.testBatch(&s);
    EXPECT_NEAR(s.pitch(), 1.1f, 1e-5f);
    a.testPlay(&s);
    EXPECT_NEAR(s.pitch(), 1.2f, 1e-5f);
    EXPECT_EQ(a.pitchStep(), 3);
}

TEST_F(BasicAudioSOTest, ABatchPlayLeavesPitchAndLoopAloneWithoutPitchVariation) {
    Vantor::BasicAudioSO& a = asset({1});
    a._batch = {clip(1, "b")};
    // Equal bounds leave the random volume a single possible value, so it can be compared exactly.
    a._batchVolume = {0.25f, 0.25f};
    host::AudioSource& s = ownSource();
    // Pitch and loop get values beforehand that must survive the batch play. A regular play with
    // pitch variation off would set the pitch to the lower bound instead.
    s.setPitch(1.7f);
    s.setLoop(true);
    a.testBatch(&s);
    EXPECT_FLOAT_EQ(s.pitch(), 1.7f);
    EXPECT_TRUE(s.loop());
    EXPECT_FLOAT_EQ(s.volume(), 0.25f);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(BasicAudioSOTest, ARegularPlaySetsLoopAndAVolumeFromTheRange) {
    Vantor::BasicAudioSO& a = asset({1});
    a._loop = true;
    a._volume = {0.2f, 0.4f};
    host::AudioSource& s = ownSource();
    for (int i = 0; i < 20; ++i) {
        // Each play draws a new volume, so the bounds are checked over repeated plays rather than
        // once.
        a.testPlay(&s);
        EXPECT_TRUE(s.loop());
        EXPECT_GE(s.volume(), 0.2f);
        EXPECT_LE(s.volume(), 0.4f);
    }
}

TEST_F(BasicAudioSOTest, WritingPitchSetsBothBoundsAndTheBoundSource) {
    Vantor::BasicAudioSO& a = asset({1});
    host::AudioSource& s = ownSource();
    a.setSource(&s);
    a.setPitch(1.3f);
    EXPECT_FLOAT_EQ(a._pitch.minValue, 1.3f);
    EXPECT_FLOAT_EQ(a._pitch.maxValue, 1.3f);
    EXPECT_FLOAT_EQ(s.pitch(), 1.3f);
    // Changes the source behind the asset's back. Reading a.pitch() then gives the asset's 1.3 and
    // also writes it to the bound source, which is why the source shows 1.3 again afterwards. The
    // getter thus has a side effect, and the order of the two checks matters: asking the source
    // first would find 2.0.
    s.setPitch(2.0f);
    EXPECT_FLOAT_EQ(a.pitch(), 1.3f);
    EXPECT_FLOAT_EQ(s.pitch(), 1.3f);
}

TEST_F(BasicAudioSOTest, PitchWithoutABoundSourceIsTheLowerBound) {
    Vantor::BasicAudioSO& a = asset({1});
    a._pitch = {0.8f, 1.2f};
    EXPECT_FLOAT_EQ(a.pitch(), 0.8f);
    // With no source bound, the write changes just the stored range, and the next read takes its
    // lower bound from there.
    a.setPitch(1.5f);
    EXPECT_FLOAT_EQ(a.pitch(), 1.5f);
}

TEST_F(BasicAudioSOTest, ANullSourceIsRefused) {
    Vantor::BasicAudioSO& a = asset({1});
    a.play(nullptr);
    EXPECT_EQ(log().count(host::LogLevel::Error, "[BasicAudioSO::play] Source is null!"), 1);
    EXPECT_EQ(a.source(), nullptr);
    // The refusal comes before the manager records anything, so no entry without a source is left
    // for the sweep.
    EXPECT_EQ(tracked(), 0u);
}

TEST_F(BasicAudioSOTest, AnEmptyClipListIsAnErrorAndChangesNothing) {
    Vantor::BasicAudioSO& a = asset({});
    host::AudioSource& s = ownSource();
    // A marker value: finding it unchanged after the failed play shows that the play gave up
    // before it touched the source's settings.
    s.setPitch(1.7f);
    a.testPlay(&s);
    EXPECT_EQ(log().count(host::LogLevel::Error, "[BasicAudioSO::play(AudioSource)] No audio clip available."), 1);
    EXPECT_FLOAT_EQ(s.pitch(), 1.7f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(BasicAudioSOTest, AnEmptyBatchFallsBackToARegularPlayThroughTheManager) {
    Vantor::BasicAudioSO& a = asset({1});
    host::AudioSource& s = ownSource();
    a.testBatch(&s);
    EXPECT_EQ(log().count(host::LogLevel::Warning,
                          "[BasicAudioSO::play(AudioSource)] No batch audio clip available. Fallback to play method."),
              1);
    EXPECT_EQ(a.source(), &s);
    // The fallback is a full play, not just a clip started on the source: the asset gets bound and
    // the manager tracks the sound, so a later stop or the sweep can find it.
    EXPECT_EQ(tracked(), 1u);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(BasicAudioSOTest, AnEmptySlotAndADestroyedSourceAreReportedWithoutStoppingThePlay) {
    Vantor::BasicAudioSO& a = asset({1});
    // Adds an empty second slot. The first play uses slot 0, the second meets the empty slot and
    // wraps the index to 0, and the third, on the destroyed source, uses slot 0 again and leaves
    // the index at 1. Had either case ended the play early, the final index would differ.
    a._clips.emplace_back(nullptr);
    host::AudioSource& s = ownSource();
    a.testPlay(&s);
    a.testPlay(&s);
    EXPECT_EQ(log().count(host::LogLevel::Info, "[BasicAudioSO::play(AudioSource)] Clip is null!"), 1);
    host::AudioSource& gone = ownSource("Gone");
    world().destroyImmediate(&gone.gameObject());  // dead, but readable until the frame ends
    a.testPlay(&gone);
    EXPECT_EQ(log().count(host::LogLevel::Info, "[BasicAudioSO::play(AudioSource)] AudioSource is null!"), 1);
    EXPECT_EQ(a.clipPlayIndex(), 1);  // the sequence still moved on
}

TEST_F(BasicAudioSOTest, StopGoesThroughTheManagerToTheBoundSource) {
    Vantor::BasicAudioSO& a = asset({5});
    host::AudioSource& s = ownSource();
    a.play(&s);
    ASSERT_TRUE(s.isPlaying());
    // No source is named here, so the stop depends on the binding that play() made; it works for a
    // source the caller owns just as for a pooled one.
    a.stop();
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
