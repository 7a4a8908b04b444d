// Clips made in code for the audio tests: a sine tone of a given length, rate and amplitude.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/audio/AudioClip.h"

namespace testing_support {

inline std::unique_ptr<host::AudioClip> sineClip(float seconds, int rate = 8000, float amplitude = 0.5f,
                                                 float hz = 440.0f) {
    std::vector<std::int16_t> samples(std::size_t(seconds * float(rate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(
            std::lround(amplitude * 32767.0f * std::sin(2.0 * 3.14159265358979 * hz * double(i) / double(rate))));
    return host::AudioClip::fromSamples(std::move(samples), 1, rate, "sine");
}

}  // namespace testing_support
