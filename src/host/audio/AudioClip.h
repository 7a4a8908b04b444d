// Audio: clips decoded from packaged files, sources and the listener that play them, the mixer's
// groups and exposed parameters, and the device behind them (OpenAL Soft, its loopback renderer,
// or a null device that only keeps time). Builds on host/scene and host/content; no OpenAL type
// appears in these headers.
//
// AudioClip: a sound decoded to 16-bit PCM. Every ".wav" (PCM 8/16/24/32-bit integer or 32-bit
// float) and ".ogg" (Vorbis) file under the asset directory loads as one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/content/Asset.h"

namespace host {

class AudioClip final : public Asset {
public:
    AudioClip() = default;

    // Interleaved samples, `channels` (1 or 2) per frame, at `frequency` frames per second.
    static std::unique_ptr<AudioClip> fromSamples(std::vector<std::int16_t> samples, int channels, int frequency,
                                                  std::string name = {});
    // A WAV or Ogg Vorbis file's bytes; nullptr with `error` set when they are neither or broken.
    static std::unique_ptr<AudioClip> decode(std::string_view bytes, const std::string& name, std::string& error);
    // The same, for the asset of the file at `path`: a WAV file is only checked and its format
    // read, and its samples are decoded from the file when they are first asked for. A program
    // that never plays the clip (the null device only keeps time) never holds them.
    static std::unique_ptr<AudioClip> decodeAsset(std::string_view bytes, const std::string& path, std::string& error);

    // The interleaved samples. A clip decoded with decodeAsset reads them from its file now if it
    // does not hold them (after a warning, silence of the clip's length when the file no longer
    // reads as it did). Main thread.
    const std::vector<std::int16_t>& samples() const;
    // Lets the samples go when they can be read again from the file: for a device that has copied
    // them. A clip made from samples keeps them.
    void releaseSamples() const;
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    int frameCount() const { return _frames; }
    // Seconds at pitch 1.
    float length() const { return _frequency > 0 ? float(frameCount()) / float(_frequency) : 0.0f; }

private:
    mutable std::vector<std::int16_t> _samples;
    int _frames = 0;
    int _channels = 1;
    int _frequency = 44100;
    bool _fromFile = false;  // the samples are read from the asset's file when needed
};

}  // namespace host
