/*
 * Turns WAV and Ogg Vorbis bytes into clips, choosing the decoder by the first four bytes.
 * decode() yields a clip that holds its samples. decodeAsset(), which the registered loaders call,
 * does the same for Ogg, but for WAV it reads only the format and leaves the samples to samples(),
 * which reads the file again when they are needed. releaseSamples() drops such samples until the
 * next call for them. The frame and channel counts fixed at loading stay in force, whatever the
 * file holds later.
 */
#include "host/audio/AudioClip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "host/audio/WavFile.h"
#include "host/content/AssetDatabase.h"
#include "host/core/Log.h"
#include "host/files/Files.h"
#include "host/core/Registration.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace host {

HOST_REGISTER_ASSET(AudioClip, "AudioClip", "AudioClip");

namespace {

// Files ending in ".wav" or ".ogg" are clips; the content decides which decoder reads them.
[[maybe_unused]] const bool kAudioLoaders = [] {
    auto loader = [](std::string_view bytes, const std::string& path, std::string& error) {
        return std::unique_ptr<Asset>(AudioClip::decodeAsset(bytes, path, error));
    };
    // Decoding touches no engine state: a scene loader's worker may run it.
    AssetDatabase::setLoader(".wav", loader, true);
    AssetDatabase::setLoader(".ogg", loader, true);
    // The value only gives the constant an initialiser, and running that initialiser is what
    // registers the loaders.
    return true;
}();

// Clips play mono or stereo.
bool supportedChannels(int channels, std::string& error) {
    if (channels <= 2) return true;
    error = "WAV files with more than two channels are not supported";
    return false;
}

std::string baseName(const std::string& path) {
    // "Sounds/door.open.wav" gives "door.open". Without a slash find_last_of returns npos, and
    // npos + 1 wraps to 0, so the whole string is kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}

std::unique_ptr<AudioClip> decodeVorbis(std::string_view bytes, const std::string& name, std::string& error) {
    int channels = 0, rate = 0;
    short* out = nullptr;
    // Returns the frame count, or a negative number when the stream cannot be decoded.
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()),
                                          &channels, &rate, &out);
    if (frames < 0 || !out || channels < 1 || rate <= 0) {
        // free() accepts null, so this also covers a failure before any buffer was allocated.
        std::free(out);
        error = "not an Ogg Vorbis stream that can be decoded";
        return nullptr;
    }
    // The decoder counts frames, each with one value per channel: 1000 stereo frames are 2000
    // values.
    std::vector<std::int16_t> samples(out, out + std::size_t(frames) * std::size_t(channels));
    std::free(out);
    if (channels > 2) {  // the sources play mono or stereo: fold the rest into the first two
        std::vector<std::int16_t> stereo;
        stereo.reserve(std::size_t(frames) * 2);
        // Keeps the first two channels of each frame and drops the others without mixing them in.
        // With six channels, frame 2 starts at index 12, so values 12 and 13 are kept.
        for (int f = 0; f < frames; ++f) {
            stereo.push_back(samples[std::size_t(f * channels)]);
            stereo.push_back(samples[std::size_t(f * channels + 1)]);
        }
        samples = std::move(stereo);
        channels = 2;
    }
    return AudioClip::fromSamples(std::move(samples), channels, rate, name);
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::fromSamples(std::vector<std::int16_t> samples, int channels, int frequency,
                                                  std::string name) {
    auto clip = std::make_unique<AudioClip>();
    clip->_samples = std::move(samples);
    // Odd arguments are pulled into range and not refused, which also keeps the division below
    // away from zero.
    clip->_channels = std::clamp(channels, 1, 2);
    clip->_frequency = std::max(frequency, 1);
    // An incomplete last frame is not counted: 5 stereo values make 2 frames.
    clip->_frames = int(clip->_samples.size() / std::size_t(clip->_channels));
    clip->setName(std::move(name));
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::decode(std::string_view bytes, const std::string& path, std::string& error) {
    const std::string name = baseName(path);
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return decodeVorbis(bytes, name, error);
    WavData wav;
    if (!readWav(bytes, wav, error)) return nullptr;
    if (!supportedChannels(wav.channels, error)) return nullptr;
    return fromSamples(std::move(wav.samples), wav.channels, wav.frequency, name);
}

std::unique_ptr<AudioClip> AudioClip::decodeAsset(std::string_view bytes, const std::string& path, std::string& error) {
    // Ogg clips are decoded in full here and _fromFile stays false, so releaseSamples() leaves
    // them alone.
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return decode(bytes, path, error);
    WavFormat format;
    if (!readWavFormat(bytes, format, error)) return nullptr;
    if (!supportedChannels(format.channels, error)) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->_channels = format.channels;
    clip->_frequency = format.frequency;
    // Capped before the cast because _frames is an int.
    clip->_frames = int(std::min<std::size_t>(format.frames, std::size_t(INT_MAX)));
    clip->_fromFile = true;
    clip->setName(baseName(path));
    return clip;
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    const std::size_t count = std::size_t(_frames) * std::size_t(_channels);
    // The size doubles as the mark of being loaded: after a release it is 0, which differs from
    // `count` unless the clip has no frames.
    if (!_fromFile || _samples.size() == count) return _samples;
    // The asset path is below the asset directory, or absolute for a file loaded from elsewhere.
    const std::string& path = assetPath();
    std::optional<std::string> bytes =
        !path.empty() && path.front() == '/' ? Files::readAll(path) : AssetDatabase::readFile(path);
    WavData wav;
    std::string problem;
    // When readWav fails, its own reason is left in `problem`; format and length are compared only
    // after a successful read.
    if (!bytes)
        problem = "it cannot be read";
    else if (readWav(*bytes, wav, problem) && (wav.channels != _channels || wav.samples.size() != count))
        problem = "its format or length changed";
    if (!problem.empty()) {
        Log::warning("[AudioClip] '" + path + "' no longer reads as it did when loaded: " + problem + ".");
        if (wav.channels != _channels) wav.samples.clear();  // silence rather than noise
    }
    // Always the length the clip was loaded with: sources have been timed by it.
    _samples = std::move(wav.samples);
    // Cuts a surplus or fills up with zeros. The size now equals `count`, so a changed file is
    // read and warned about once, not on every call, until the samples are released.
    _samples.resize(count);
    return _samples;
}

void AudioClip::releaseSamples() const {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // Pointers into the samples are invalid afterwards.
    if (_fromFile) std::vector<std::int16_t>().swap(_samples);
}

}  // namespace host
