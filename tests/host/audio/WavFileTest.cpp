// WAV files: the formats clips are read from, the writer's output read back, and broken files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "AudioTestClips.h"
#include "HeadlessWorld.h"
#include "TempDir.h"
#include "host/audio/AudioClip.h"
#include "host/audio/WavFile.h"
#include "host/content/AssetDatabase.h"
#include "host/files/Files.h"

namespace {

// Writes the lowest `bytes` bytes of v, least significant first, as WAV headers and samples need:
// le(0x4000, 2) gives 00 40, and le(0xE00000, 3) gives 00 00 E0.
std::string le(std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
    return s;
}

// A WAV of `format` (1 PCM, 3 float) with `bits` per sample and the given sample bytes.
std::string wavBytes(int format, int channels, int bits, int rate, const std::string& data) {
    // The 16 bytes of the format chunk: format, channels, rate, bytes per second, bytes per frame,
    // bits. Mono 16-bit at 22050 Hz has 22050 * 1 * 16 / 8 = 44100 bytes per second and 2 bytes
    // per frame.
    std::string fmt = le(std::uint32_t(format), 2) + le(std::uint32_t(channels), 2) + le(std::uint32_t(rate), 4) +
                      le(std::uint32_t(rate * channels * bits / 8), 4) + le(std::uint32_t(channels * bits / 8), 2) +
                      le(std::uint32_t(bits), 2);
    std::string body =
        "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "data" + le(std::uint32_t(data.size()), 4) + data;
    // The RIFF size counts what follows it, so it is 36 plus the sample bytes, and the samples
    // begin at byte 44 of the file.
    return "RIFF" + le(std::uint32_t(body.size()), 4) + body;
}

struct FormatCase {
    const char* name;
    int format;
    int bits;
    std::string sampleBytes;  // two samples: half scale positive, then quarter scale negative
};

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

// Every format carries the same two levels, so one expectation serves all: 0.5 * 32768 = 16384 and
// -0.25 * 32768 = -8192. The tolerance of 2 leaves room for rounding and for scaling by 32767.
TEST_P(WavFormats, DecodeToSixteenBitSamples) {
    const FormatCase& c = GetParam();
    host::WavData wav;
    std::string error;
    ASSERT_TRUE(host::readWav(wavBytes(c.format, 1, c.bits, 22050, c.sampleBytes), wav, error)) << error;
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.frequency, 22050);
    ASSERT_EQ(wav.samples.size(), 2u);
    EXPECT_NEAR(wav.samples[0], 16384, 2);
    EXPECT_NEAR(wav.samples[1], -8192, 2);
}

// Copying the bits with memcpy is the defined way to see a float as an integer; le then fixes the
// byte order whatever the host's is.
std::string floatBytes(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return le(x, 4) + le(y, 4);
}

// 8-bit WAV samples are unsigned around 128: 0xC0 is 192, and (192 - 128) * 256 = 16384, while
// 0x60 is 96 and gives -8192. The wider integer formats are two's complement, so 0xE000 is -8192
// as it stands.
INSTANTIATE_TEST_SUITE_P(Formats, WavFormats,
                         ::testing::Values(FormatCase{"Pcm8", 1, 8, std::string{char(0xC0), char(0x60)}},
                                           FormatCase{"Pcm16", 1, 16, le(0x4000, 2) + le(0xE000, 2)},
                                           FormatCase{"Pcm24", 1, 24, le(0x400000, 3) + le(0xE00000, 3)},
                                           FormatCase{"Pcm32", 1, 32, le(0x40000000, 4) + le(0xE0000000, 4)},
                                           FormatCase{"Float32", 3, 32, floatBytes(0.5f, -0.25f)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavFile, BrokenFilesAreRefusedWithAReason) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Cutting at 36 bytes keeps the 12-byte RIFF header and the 24-byte format chunk and drops the
    // data chunk's own header. The RIFX case has the right length and only the wrong tag.
    const Case cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX0000WAVE"},
        {"no data chunk", wavBytes(1, 1, 16, 8000, "").substr(0, 36)},
        {"unsupported format", wavBytes(2, 1, 4, 8000, "ab")},
    };
    for (const Case& c : cases) {
        host::WavData wav;
        std::string error;
        EXPECT_FALSE(host::readWav(c.bytes, wav, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // Reading the format alone must come to the same verdict, in the same words, as reading
        // the samples.
        host::WavFormat format;
        std::string formatError;
        EXPECT_FALSE(host::readWavFormat(c.bytes, format, formatError)) << c.what;
        EXPECT_EQ(formatError, error) << c.what << ": the format alone is refused alike";
    }
}

TEST(WavFile, ATruncatedDataChunkKeepsTheWholeSamplesThatArePresent) {
    std::string bytes = wavBytes(1, 2, 16, 8000, le(1, 2) + le(2, 2) + le(3, 2) + le(4, 2));
    // Of the 8 sample bytes 5 remain, while the header still claims 8. They hold the samples 1 and
    // 2 and one stray byte, which is dropped.
    bytes.resize(bytes.size() - 3);  // the second frame is cut off
    host::WavData wav;
    std::string error;
    ASSERT_TRUE(host::readWav(bytes, wav, error)) << error;
    EXPECT_EQ(wav.samples, (std::vector<std::int16_t>{1, 2}));
}

TEST(WavFile, WhatTheWriterStreamsReadsBackAsAClip) {
    TempDir dir;
    const std::string path = dir.file("out.wav");
    // Three stereo frames, with values near both ends of the 16-bit range to show clipping or a
    // lost sign.
    const std::vector<std::int16_t> block = {0, 100, -100, 32767, -32767, 5};
    {
        // The inner scope ends the writer's life before the file is read back.
        host::WavWriter writer;
        ASSERT_TRUE(writer.open(path, 2, 48000));
        writer.write(block.data(), block.size());
        writer.write(block.data(), block.size());
        // write counts samples, not frames: two blocks of 6 samples on 2 channels make 6 frames.
        EXPECT_EQ(writer.framesWritten(), 6u);
        EXPECT_TRUE(writer.close());
    }
    auto bytes = host::Files::readAll(path);
    ASSERT_TRUE(bytes);
    std::string error;
    auto clip = host::AudioClip::decode(*bytes, path, error);
    ASSERT_TRUE(clip) << error;
    // The clip takes its name from the path, without folder and extension.
    EXPECT_EQ(clip->name(), "out");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 48000);
    ASSERT_EQ(clip->samples().size(), 12u);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), clip->samples().begin()));
    EXPECT_FLOAT_EQ(clip->length(), 6.0f / 48000.0f);
}

// A clip loaded as an asset holds its format and length, and reads its samples from its file when
// a device asks for them; one that has copied them lets them go. A file changed since keeps the
// clip's length, as the sources were timed by it.
class AudioClipAsset : public testing_support::HeadlessWorld {
protected:
    AudioClipAsset() { host::AssetDatabase::setRoot(_assets.path()); }
    // Assets go first, while the root they were loaded from is still set; both are program-wide
    // state that the next test would otherwise inherit.
    ~AudioClipAsset() override {
        host::AssetDatabase::unloadAll();
        host::AssetDatabase::setRoot({});
    }
    // Writes a stereo 16-bit tone.wav, replacing an earlier one, so two samples in `data` make one
    // frame. A failed assertion here leaves only this helper, not the calling test.
    void write(const std::string& data) {
        std::filesystem::create_directories(_assets.file("audio"));
        ASSERT_TRUE(host::Files::writeAtomic(_assets.file("audio/tone.wav"), wavBytes(1, 2, 16, 8000, data)));
    }
    TempDir _assets;
};

TEST_F(AudioClipAsset, SamplesAreReadFromTheFileWhenAskedForAndAgainAfterBeingLetGo) {
    write(le(1, 2) + le(2, 2) + le(3, 2) + le(4, 2) + le(5, 2) + le(6, 2));
    auto* clip = host::AssetDatabase::load<host::AudioClip>("audio/tone.wav");
    ASSERT_NE(clip, nullptr) << log().dump();
    EXPECT_EQ(clip->channels(), 2);
    // Six samples on two channels are three frames.
    EXPECT_EQ(clip->frameCount(), 3);
    EXPECT_FLOAT_EQ(clip->length(), 3.0f / 8000.0f);
    const std::vector<std::int16_t> all = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(clip->samples(), all);
    clip->releaseSamples();
    EXPECT_EQ(clip->samples(), all) << "read again";
    EXPECT_EQ(log().countContaining("no longer reads as it did"), 0) << log().dump();

    write(le(7, 2) + le(8, 2));  // one frame now
    // Letting the samples go makes the next call turn to the changed file. It now holds 2 samples
    // where the clip's 3 frames need 6, so four zeros fill the rest.
    clip->releaseSamples();
    EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{7, 8, 0, 0, 0, 0}));
    EXPECT_EQ(clip->frameCount(), 3);
    std::filesystem::remove(_assets.file("audio/tone.wav"));
    clip->releaseSamples();
    EXPECT_EQ(clip->samples(), std::vector<std::int16_t>(6, 0)) << "silence of the clip's length";
    // One message for the shortened file and one for the removed file; the unchanged file read
    // again above gave none.
    EXPECT_EQ(log().countContaining("no longer reads as it did"), 2) << log().dump();

    auto made = testing_support::sineClip(0.01f);
    // A copy, so that the comparison does not depend on what releaseSamples does to the clip's own
    // buffer.
    const std::vector<std::int16_t> tone = made->samples();
    made->releaseSamples();
    EXPECT_EQ(made->samples(), tone) << "a clip made from samples keeps them";
}

// The stream starts with the Ogg page marker but holds no valid page, and the reason given has to
// name the format.
TEST(AudioClip, AnUndecodableOggStreamIsRefused) {
    std::string error;
    EXPECT_FALSE(host::AudioClip::decode("OggS and nothing a decoder could use", "bad.ogg", error));
    EXPECT_NE(error.find("Ogg Vorbis"), std::string::npos);
}

}  // namespace
