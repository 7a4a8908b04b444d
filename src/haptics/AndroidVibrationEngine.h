// AndroidVibrationEngine: turns a feedback kind into calls on the Android vibrator service through
// the platform's Java bridge, using the richest facility the device's API level has: predefined
// effects (29+), one-shot and waveform effects with amplitudes (26+), on/off patterns (21+), else a
// fixed 20 ms vibration. Each fallback logs the missing level and the device's level.
//
// State is per engine context, read from the device once on first use. Without a Java bridge (the
// desktop) every call does nothing and hasVibrator() is false.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/platform/JavaBridge.h"

namespace Vantor {

// The platform's predefined-effect ids.
enum class VibrationEffectID : int {
    DefaultAmplitude = -1,
    EffectClick = 0,
    EffectDoubleClick = 1,
    EffectTick = 2,
    EffectHeavyClick = 5,
};

// Amplitudes on the platform's 1 to 255 scale.
enum class AmplitudeValues : int {
    Default = 30,
    Selection = 15,
    Light = 50,
    Medium = 150,
    Heavy = 250,
};

class AndroidVibrationEngine {
public:
    // Flags of the waveform-to-pattern conversion.
    enum class ConvertingOperation : int { None = 0, Delay = 1, Duration = 2 };

    // Length in milliseconds of every fallback vibration.
    static constexpr std::int64_t DEFAULT_MILLISECONDS = 20;

    AndroidVibrationEngine() = delete;

    static void feedback(int type);
    static void createPredefined(int effectId);
    static void createOneShot(std::int64_t milliseconds, int amplitude);
    static void createWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                               int repeat);
    static void createWaveform(const std::vector<std::int64_t>& timings, int repeat);
    static void vibrate(std::int64_t milliseconds);
    static void vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    static void Cancel();
    // Releases the vibrator reference; later calls then do nothing.
    static void Dispose();

    // True where the platform has a Java bridge.
    static bool isAndroid();
    // False below API 11; otherwise the vibrator's own answer.
    static bool hasVibrator();

    // The amplitude a predefined effect gets when it is played as a one-shot (below API 29).
    static int amplitudeMapper(int effectID);
    // The on/off pattern (off first) that stands for a waveform below API 26.
    static std::vector<std::int64_t> remapWaveFormToPattern(const std::vector<std::int64_t>& timings,
                                                            const std::vector<int>& amplitudes);

private:
    static bool checkAPICondition(int neededAPILevel);
    static host::JavaRef createVibrationEffect(std::string_view functionName, std::string_view signature,
                                               const host::JavaArgs& args);
    static void vibrate(host::JavaRef effect);
};

}  // namespace Vantor
