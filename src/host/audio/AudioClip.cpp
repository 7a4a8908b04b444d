#include "host/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/audio/WavFile.h"
#include "host/content/AssetDatabase.h"
#include "host/core/Registration.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace host {

HOST_REGISTER_ASSET(AudioClip, "AudioClip", "AudioClip");

namespace {

// Files ending in ".wav" or ".ogg" are clips; the content decides which decoder reads them.
[[maybe_unused]] const bool kAudioLoaders = [] {
    auto loader = [](std::string_view bytes, const std::string& path, std::string& error) {
        return std::unique_ptr<Asset>(AudioClip::decode(bytes, path, error));
    };
    // Decoding touches no engine state: a scene loader's worker may run it.
    AssetDatabase::setLoader(".wav", loader, true);
    AssetDatabase::setLoader(".ogg", loader, true);
    return true;
}();

std::string baseName(const std::string& path) {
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
        std::free(out);
        error = "not an Ogg Vorbis stream that can be decoded";
        return nullptr;
    }
    std::vector<std::int16_t> samples(out, out + std::size_t(frames) * std::size_t(channels));
    std::free(out);
    if (channels > 2) {  // the sources play mono or stereo: fold the rest into the first two
        std::vector<std::int16_t> stereo;
        stereo.reserve(std::size_t(frames) * 2);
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
    clip->_channels = std::clamp(channels, 1, 2);
    clip->_frequency = std::max(frequency, 1);
    clip->setName(std::move(name));
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::decode(std::string_view bytes, const std::string& path, std::string& error) {
    const std::string name = baseName(path);
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return decodeVorbis(bytes, name, error);
    WavData wav;
    if (!readWav(bytes, wav, error)) return nullptr;
    if (wav.channels > 2) {
        error = "WAV files with more than two channels are not supported";
        return nullptr;
    }
    return fromSamples(std::move(wav.samples), wav.channels, wav.frequency, name);
}

}  // namespace host
