// `hatchway --headless --audio-out FILE` end to end: the autoplayed game is heard, a player's
// sound switch in the settings panel silences the rest of the run and every later run, and the
// flag is refused without --headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TempDir.h"
#include "host/audio/AudioClip.h"
#include "host/files/Files.h"
#include "persistence/SaveFile.h"

namespace {

int run(const std::string& arguments) {
    const std::string command = std::string("\"") + HATCHWAY_BINARY + "\" " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AudioOut : public ::testing::Test {
protected:
    // The loudest sample of frames [first, last) of the recording (800 stereo frames per step).
    static int peak(const host::AudioClip& wav, int firstStep, int lastStep) {
        const auto& s = wav.samples();
        int p = 0;
        const std::size_t end = std::min(s.size(), std::size_t(lastStep) * 1600);
        for (std::size_t i = std::size_t(firstStep) * 1600; i < end; ++i) p = std::max(p, std::abs(int(s[i])));
        return p;
    }
    std::unique_ptr<host::AudioClip> load(const std::string& path) {
        auto bytes = host::Files::readAll(path);
        if (!bytes) return nullptr;
        std::string error;
        return host::AudioClip::decode(*bytes, path, error);
    }
    std::string args(const std::string& data, const std::string& wav, const std::string& extra) {
        return "--headless --data-dir \"" + dir.file(data) + "\" --audio-out \"" + dir.file(wav) + "\" " + extra;
    }
    TempDir dir;
};

TEST_F(AudioOut, TheAutoplayedGameIsHeard) {
    ASSERT_EQ(run(args("data", "a.wav", "--autoplay --frames 900")), 0);
    auto wav = load(dir.file("a.wav"));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->frequency(), 48000);
    EXPECT_EQ(wav->channels(), 2);
    EXPECT_EQ(wav->frameCount(), 900 * 800);
    EXPECT_GT(peak(*wav, 0, 900), 8000);
    EXPECT_LT(peak(*wav, 0, 900), 32767);
}

TEST_F(AudioOut, SwitchingSoundOffInTheSettingsSilencesThisRunAndTheNext) {
    const std::string script = dir.file("off.txt");
    // The HUD's settings button at frame 120, the panel's sound switch at frame 140.
    ASSERT_TRUE(host::Files::writeAtomic(script, "frame 120 pointer 487 869\nframe 140 pointer 385 525\n"));
    ASSERT_EQ(run(args("data", "b.wav", "--frames 400 --input \"" + script + "\"")), 0);
    auto wav = load(dir.file("b.wav"));
    ASSERT_TRUE(wav);
    EXPECT_GT(peak(*wav, 30, 139), 0);
    EXPECT_EQ(peak(*wav, 140, 400), 0);
    const std::string save = Vantor::SaveFile::readText(dir.file("data") + "/savedata/DataSO_0.sdata");
    EXPECT_NE(save.find("\"sound\":false"), std::string::npos) << save;

    ASSERT_EQ(run(args("data", "c.wav", "--autoplay --frames 900")), 0);
    auto next = load(dir.file("c.wav"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->frameCount(), 900 * 800);
    EXPECT_EQ(peak(*next, 0, 900), 0);
}

TEST_F(AudioOut, TheFlagNeedsAHeadlessRun) {
    EXPECT_EQ(run("--frames 1 --audio-out \"" + dir.file("x.wav") + "\""), 2);
    EXPECT_FALSE(host::Files::exists(dir.file("x.wav")));
}

}  // namespace
