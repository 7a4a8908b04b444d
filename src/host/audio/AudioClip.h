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

    const std::vector<std::int16_t>& samples() const { return _samples; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    int frameCount() const { return _channels > 0 ? int(_samples.size() / std::size_t(_channels)) : 0; }
    // Seconds at pitch 1.
    float length() const { return _frequency > 0 ? float(frameCount()) / float(_frequency) : 0.0f; }

private:
    std::vector<std::int16_t> _samples;
    int _channels = 1;
    int _frequency = 44100;
};

}  // namespace host
