/*
 * Plays haptic feedback by calling the Android vibrator service over a Java bridge. feedback()
 * picks a predefined effect or a waveform; the create functions test the device's API level, build
 * a Java effect object where the level allows it, and otherwise step down to a plainer call that
 * ends in a vibrate() overload. They share the VibrationState that state() fills on demand, and
 * they ask vibratorBridge() first, so without a bridge or after Dispose() they return early.
 */
#include "haptics/AndroidVibrationEngine.h"

#include <algorithm>
#include <string>

#include "haptics/HapticFeedbackType.h"
#include "host/context/EngineContext.h"
#include "host/core/Log.h"
#include "host/platform/Platform.h"
#include "host/platform/SimulatedAndroidDevice.h"

namespace Vantor {

namespace {

constexpr std::string_view kVibrationEffect = "android.os.VibrationEffect";
constexpr std::string_view kEffectResult = "Landroid/os/VibrationEffect;";

// The engine's static state, one per engine context; filled once, on first use.
struct VibrationState {
    // Stays false while there is no bridge, so a later call asks the platform again.
    bool initialized = false;
    host::JavaBridge* bridge = nullptr;
    host::JavaRef _vibrator;
    host::JavaRef _vibrationEffectClass;
    // Stays 0 without a bridge, which makes every check for a positive level fail.
    int _androidAPILevel = 0;
};

VibrationState& state() {
    VibrationState& s = host::EngineContext::current().state<VibrationState>();
    if (s.initialized) return s;
    s.bridge = host::Platform::current().javaBridge();
    if (!s.bridge) return s;  // no Java here: nothing to read, and every call does nothing
    s.initialized = true;
    host::JavaBridge& java = *s.bridge;
    host::JavaRef player = java.findClass(host::kPlayerActivityClass);
    // The activity is only needed to ask for the service, so it and its class are released below;
    // the vibrator reference is kept in the state for later calls.
    host::JavaRef activity = host::javaRef(java.getStaticField(player, "currentActivity", "Landroid/app/Activity;"));
    s._vibrator = host::javaRef(
        java.call(activity, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;", {std::string("vibrator")}));
    java.release(activity);
    java.release(player);
    host::JavaRef version = java.findClass("android.os.Build$VERSION");
    s._androidAPILevel = host::javaInt(java.getStaticField(version, "SDK_INT", "I"));
    java.release(version);
    // VibrationEffect exists from API 26 on. Below that the class reference stays empty, so code
    // that uses it must check the level first.
    if (s._androidAPILevel >= 26) s._vibrationEffectClass = java.findClass(kVibrationEffect);
    // The host's generic handheld vibration in an editor session has no counterpart here.
    return s;
}

std::string levelText() { return std::to_string(state()._androidAPILevel); }

// The bridge and vibrator to call, or nullptr when there is none (no Java, or disposed).
host::JavaBridge* vibratorBridge() {
    // Dispose() empties _vibrator but leaves initialized set, so state() does not fetch the
    // service again and this keeps returning nullptr.
    VibrationState& s = state();
    return s.bridge && s._vibrator ? s.bridge : nullptr;
}

}  // namespace

bool AndroidVibrationEngine::checkAPICondition(int neededAPILevel) {
    return state()._androidAPILevel >= neededAPILevel;
}

bool AndroidVibrationEngine::isAndroid() { return state().bridge != nullptr; }

// Also false after Dispose(), because the vibrator can then no longer be asked.
bool AndroidVibrationEngine::hasVibrator() {
    host::JavaBridge* java = vibratorBridge();
    if (!java || !checkAPICondition(11)) return false;
    return host::javaBool(java->call(state()._vibrator, "hasVibrator", "()Z", {}));
}

void AndroidVibrationEngine::feedback(int type) {
    using T = HapticFeedbackType;
    switch (static_cast<T>(type)) {
        case T::FeedbackLight:
            createPredefined(int(VibrationEffectID::EffectDoubleClick));
            break;
        case T::FeedbackMedium:
            createPredefined(int(VibrationEffectID::EffectTick));
            break;
        case T::FeedbackHeavy:
            createPredefined(int(VibrationEffectID::EffectHeavyClick));
            break;
        case T::FeedbackSuccess:
            // Times and amplitudes pair up by index: 25 ms at 50, 125 ms of silence, 25 ms at 50.
            // The -1 means play once.
            createWaveform({25, 125, 25}, {50, 0, 50}, -1);
            break;
        case T::FeedbackWarning:
            createWaveform({25, 200, 25}, {50, 0, 150}, -1);
            break;
        case T::FeedbackError:
            // Four 25 ms pulses with 75 ms gaps, 325 ms in total, the last one at amplitude 250.
            createWaveform({25, 75, 25, 75, 25, 75, 25}, {50, 0, 50, 0, 50, 0, 250}, -1);
            break;
        case T::FeedbackSelection:
            createPredefined(int(VibrationEffectID::EffectClick));
            break;
        default:
            break;  // FeedbackSoft, FeedbackRigid and unknown values play nothing
    }
}

// Below API 29 the effect is imitated by a 20 ms one-shot, which makes its own level check.
// EffectTick on level 27 becomes 20 ms at amplitude 150; on level 24 it logs twice and ends as a
// plain 20 ms vibration, its amplitude lost.
void AndroidVibrationEngine::createPredefined(int effectId) {
    if (!vibratorBridge()) return;
    if (checkAPICondition(29)) {
        vibrate(createVibrationEffect("createPredefined", "(I)Landroid/os/VibrationEffect;", {std::int32_t(effectId)}));
        return;
    }
    host::Log::info("[AndroidVibrationEngine::createPredefined] API 29 Not Supported! Current API Level: " +
                    levelText());
    createOneShot(DEFAULT_MILLISECONDS, amplitudeMapper(effectId));
}

void AndroidVibrationEngine::createOneShot(std::int64_t milliseconds, int amplitude) {
    // Checked before an effect is built: vibrate() returns early without a vibrator and would not
    // release the new reference.
    if (!vibratorBridge()) return;
    if (checkAPICondition(26)) {
        vibrate(createVibrationEffect("createOneShot", "(JI)Landroid/os/VibrationEffect;",
                                      {std::int64_t(milliseconds), std::int32_t(amplitude)}));
        return;
    }
    host::Log::info("[AndroidVibrationEngine::createOneShot] API 26 Not Supported! Current API Level: " + levelText());
    vibrate(milliseconds);
}

void AndroidVibrationEngine::createWaveform(const std::vector<std::int64_t>& timings,
                                            const std::vector<int>& amplitudes, int repeat) {
    if (!vibratorBridge()) return;
    if (checkAPICondition(26)) {
        std::vector<std::int32_t> amps(amplitudes.begin(), amplitudes.end());
        vibrate(createVibrationEffect("createWaveform", "([J[II)Landroid/os/VibrationEffect;",
                                      {timings, std::move(amps), std::int32_t(repeat)}));
    } else if (checkAPICondition(21)) {
        host::Log::info("[AndroidVibrationEngine::createWaveform] API 26 Not Supported! Current API Level: " +
                        levelText());
        // The pattern is played once whatever repeat says: remapping can merge segments, so an
        // index into timings need not fit the pattern.
        vibrate(remapWaveFormToPattern(timings, amplitudes), -1);
    } else {
        host::Log::info("[AndroidVibrationEngine::createWaveform] API 21 Not Supported! Current API Level: " +
                        levelText());
        vibrate(DEFAULT_MILLISECONDS);
    }
}

// Without amplitudes, timings already alternate off and on, starting with off, which is also the
// layout of the old pattern call. They can therefore be passed on below API 26 without remapping.
void AndroidVibrationEngine::createWaveform(const std::vector<std::int64_t>& timings, int repeat) {
    if (!vibratorBridge()) return;
    if (checkAPICondition(26)) {
        vibrate(createVibrationEffect("createWaveform", "([JI)Landroid/os/VibrationEffect;",
                                      {timings, std::int32_t(repeat)}));
    } else if (checkAPICondition(21)) {
        host::Log::info("[AndroidVibrationEngine::createWaveform] API 26 Not Supported! Current API Level: " +
                        levelText());
        vibrate(timings, -1);
    } else {
        host::Log::info("[AndroidVibrationEngine::createWaveform] API 21 Not Supported! Current API Level: " +
                        levelText());
        vibrate(DEFAULT_MILLISECONDS);
    }
}

void AndroidVibrationEngine::vibrate(std::int64_t milliseconds) {
    if (host::JavaBridge* java = vibratorBridge()) java->call(state()._vibrator, "vibrate", "(J)V", {milliseconds});
}

// The pattern alternates off and on times, off first; repeat is the index to loop from, or -1 to
// play once.
void AndroidVibrationEngine::vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    if (host::JavaBridge* java = vibratorBridge())
        java->call(state()._vibrator, "vibrate", "([JI)V", {pattern, std::int32_t(repeat)});
}

void AndroidVibrationEngine::vibrate(host::JavaRef effect) {
    host::JavaBridge* java = vibratorBridge();
    if (!java) return;
    // The effect is made for this one call; its reference is released even when the call fails.
    struct Release {
        host::JavaBridge& java;
        host::JavaRef ref;
        ~Release() { java.release(ref); }
    } release{*java, effect};
    java->call(state()._vibrator, "vibrate", "(Landroid/os/VibrationEffect;)V", {effect});
}

// Calls a static factory of VibrationEffect and hands the new reference to the caller, which
// passes it to vibrate() for release. Needs a bridge and API 26 or higher, as neither is checked
// here.
host::JavaRef AndroidVibrationEngine::createVibrationEffect(std::string_view functionName, std::string_view signature,
                                                            const host::JavaArgs& args) {
    VibrationState& s = state();
    return host::javaRef(s.bridge->callStatic(s._vibrationEffectClass, functionName, signature, args));
}

void AndroidVibrationEngine::Cancel() {
    if (host::JavaBridge* java = vibratorBridge()) java->call(state()._vibrator, "cancel", "()V", {});
}

void AndroidVibrationEngine::Dispose() {
    VibrationState& s = state();
    if (!s.bridge || !s._vibrator) return;
    s.bridge->release(s._vibrator);
    s._vibrator = {};  // a released reference must not be used again
}

// Keeps the strengths in step with feedback(): FeedbackLight plays EffectDoubleClick, so that id
// maps to Light, and EffectTick maps to Medium for the same reason.
int AndroidVibrationEngine::amplitudeMapper(int effectID) {
    switch (effectID) {
        case int(VibrationEffectID::EffectClick):
            return int(AmplitudeValues::Selection);
        case int(VibrationEffectID::EffectDoubleClick):
            return int(AmplitudeValues::Light);
        case int(VibrationEffectID::EffectTick):
            return int(AmplitudeValues::Medium);
        case int(VibrationEffectID::EffectHeavyClick):
            return int(AmplitudeValues::Heavy);
        default:
            return int(AmplitudeValues::Default);  // 3, 4, negative and unknown ids
    }
}

// Reduces amplitudes to on (above 0) or off (0 or less) and adds up times in two counters, written
// as one off/on pair at a time. Strength is lost, and empty input gives an empty pattern.
std::vector<std::int64_t> AndroidVibrationEngine::remapWaveFormToPattern(const std::vector<std::int64_t>& timings,
                                                                         const std::vector<int>& amplitudes) {
    constexpr int kNone = int(ConvertingOperation::None), kDelay = int(ConvertingOperation::Delay),
                  kDuration = int(ConvertingOperation::Duration);
    std::vector<std::int64_t> pattern;
    std::int64_t off = 0, on = 0;
    // Hides the function state() within this method; it records which kinds of segment the open
    // pair holds.
    int state = kNone;
    auto emit = [&] {
        pattern.push_back(off);
        pattern.push_back(on);
        off = on = 0;
        state = kNone;
    };
    // Only segments that have both a time and an amplitude exist.
    const std::size_t segments = std::min(timings.size(), amplitudes.size());
    for (std::size_t i = 0; i < segments; ++i) {
        if (amplitudes[i] > 0) {
            on += timings[i];
            state |= kDuration;
            // A pause followed by a vibration completes a pair: times {100, 50} with amplitudes
            // {0, 80} give {100, 50}. Pauses in a row are summed first, so 30 and 70 count as 100.
            if (state == (kDelay | kDuration)) emit();
        } else {
            off += timings[i];
            if (state & kDuration)
                emit();
            else
                state = kDelay;
        }
    }
    // Writes a closing vibration that has no pause before it in its pair, so off is 0 here. A
    // trailing pause is dropped, as nothing follows it.
    if (on >= 1 && state == kDuration) {
        pattern.push_back(off);
        pattern.push_back(on);
    }
    return pattern;
}

}  // namespace Vantor
