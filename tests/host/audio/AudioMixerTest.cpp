// The mixer: groups in a tree, exposed parameters in decibels, and the gain a routed source plays
// at, with the headroom that leaves room for a master raised above 0 dB.
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioSource.h"

namespace {

class AudioMixerTest : public testing_support::HeadlessWorld {
protected:
    AudioMixerTest() {
        // Each entry gives a name, the name of its parent and a volume in dB, so UI hangs under
        // SFX and is reached as Master/SFX/UI. Parents go by bare name, while the exposed
        // parameters below name their group by full path.
        mixer._groups = {{"Master", "", 0}, {"Music", "Master", -6}, {"SFX", "Master", 0}, {"UI", "SFX", 0}};
        mixer._exposedParameters = {{"MasterVolume", "Master"}, {"MusicVolume", "Master/Music"}};
        // Both lists must be filled before this call, which makes the tree and binds the
        // parameters that the tests look up.
        mixer.build();
    }
    host::AudioMixer mixer;
};

TEST_F(AudioMixerTest, MatchingGroupsAreTheGroupAndEverythingBelowIt) {
    auto names = [](const std::vector<host::AudioMixerGroup*>& groups) {
        std::vector<std::string> out;
        for (auto* g : groups) out.push_back(g->path());
        return out;
    };
    // The order is fixed too: a parent comes before its children, and siblings keep the order of
    // the list.
    EXPECT_EQ(names(mixer.findMatchingGroups("Master")),
              (std::vector<std::string>{"Master", "Master/Music", "Master/SFX", "Master/SFX/UI"}));
    EXPECT_EQ(names(mixer.findMatchingGroups("Master/SFX")), (std::vector<std::string>{"Master/SFX", "Master/SFX/UI"}));
    // Matching goes by whole path parts, so a mere prefix of the letters in "Master" finds
    // nothing.
    EXPECT_TRUE(mixer.findMatchingGroups("Mast").empty());
}

TEST_F(AudioMixerTest, ExposedParametersSetTheirGroupsVolume) {
    EXPECT_TRUE(mixer.setFloat("MasterVolume", 10.0f));
    float db = 0;
    EXPECT_TRUE(mixer.getFloat("MasterVolume", db));
    EXPECT_FLOAT_EQ(db, 10.0f);
    EXPECT_FLOAT_EQ(mixer.group("Master")->volume(), 10.0f);
    EXPECT_FALSE(mixer.setFloat("Nope", 1.0f));
    EXPECT_FALSE(mixer.getFloat("Nope", db));
}

TEST_F(AudioMixerTest, GainMultipliesDownTheTreeWithTheHeadroom) {
    struct Case {
        float masterDb;
        const char* group;
        float gain;
    };
    // The gain is 10^((sum of dB down the path - 10) / 20). Music with the master at +10 gives 10
    // - 6 - 10 = -6 dB, or 0.50119; the master at 0 gives -10 dB, or 0.31623.
    const Case cases[] = {
        {10, "Master", 1.0f},                                       // +10 dB fills the 10 dB of headroom exactly
        {10, "Master/Music", 0.50119f},                             // -6 dB below that
        {0, "Master", 0.31623f},                                    // the headroom alone
        {10, "Master/SFX/UI", 1.0f},    {-80, "Master/SFX", 0.0f},  // -80 dB is silence all the way down
    };
    for (const Case& c : cases) {
        mixer.setFloat("MasterVolume", c.masterDb);
        EXPECT_NEAR(mixer.group(c.group)->effectiveGain(), c.gain, 1e-4f) << c.group << " at " << c.masterDb;
    }
}

TEST_F(AudioMixerTest, ASourcePlaysAtItsVolumeTimesItsGroupsGain) {
    // At +10 dB the master cancels the headroom, which leaves only Music's -6 dB in the routed
    // gain below.
    mixer.setFloat("MasterVolume", 10.0f);
    auto* s = make("Speaker")->addComponent<host::AudioSource>();
    s->setVolume(0.5f);
    EXPECT_FLOAT_EQ(s->effectiveGain(), 0.5f);  // no group: straight out
    s->setOutputAudioMixerGroup(mixer.group("Master/Music"));
    EXPECT_NEAR(s->effectiveGain(), 0.5f * 0.50119f, 1e-4f);
    s->setMute(true);
    EXPECT_FLOAT_EQ(s->effectiveGain(), 0.0f);
}

TEST_F(AudioMixerTest, BadGroupsAreSkippedWithAWarning) {
    host::AudioMixer bad;
    // Three entries are bad: a parent that does not exist, a second Master, and a name holding the
    // slash that separates path parts. With the parameter bound to no group, that makes the four
    // warnings counted below.
    bad._groups = {{"Master", "", 0}, {"Orphan", "Missing", 0}, {"Master", "", 0}, {"A/B", "", 0}};
    bad._exposedParameters = {{"Lost", "Nowhere"}};
    bad.build();
    EXPECT_EQ(bad.findMatchingGroups("").size(), 0u);
    EXPECT_EQ(bad.findMatchingGroups("Master").size(), 1u);
    EXPECT_EQ(bad.group("Orphan"), nullptr);
    EXPECT_EQ(log().countContaining("[AudioMixer]"), 4);
}

}  // namespace
