#include "haptics/HapticDesktopInterface.h"

#include "haptics/AndroidVibrationEngine.h"
#include "haptics/HapticFeedbackType.h"
#include "host/platform/Platform.h"

namespace Vantor {

namespace {
// A phone's 20 ms tick is too short for a gamepad's motors to spin up; taps last this long.
constexpr std::uint32_t kTapMilliseconds = 60;

RumbleCommand rumble(AmplitudeValues amplitude, std::uint32_t ms) {
    float s = float(int(amplitude)) / 255.0f;
    // The light motor carries taps; the heavy one joins in for strong feedback.
    return {s >= 0.5f ? s : 0.0f, s, ms};
}
}  // namespace

RumbleCommand HapticDesktopInterface::rumbleFor(int type) {
    using T = HapticFeedbackType;
    switch (static_cast<T>(type)) {
        case T::FeedbackLight:
            return rumble(AmplitudeValues::Light, kTapMilliseconds);
        case T::FeedbackMedium:
            return rumble(AmplitudeValues::Medium, kTapMilliseconds);
        case T::FeedbackHeavy:
            return rumble(AmplitudeValues::Heavy, 2 * kTapMilliseconds);
        case T::FeedbackSelection:
            return {0.0f, 0.2f, kTapMilliseconds};  // Selection's 15 is not felt on a pad
        // The waveforms, as one rumble of their whole length at their strongest amplitude.
        case T::FeedbackSuccess:
            return rumble(AmplitudeValues::Light, 175);
        case T::FeedbackWarning:
            return rumble(AmplitudeValues::Medium, 250);
        case T::FeedbackError:
            return rumble(AmplitudeValues::Heavy, 325);
        default:
            return {};
    }
}

void HapticDesktopInterface::vexaHapticFeedeback(int type) {
    RumbleCommand c = rumbleFor(type);
    if (c.milliseconds > 0) host::Platform::current().rumble(c.lowStrength, c.highStrength, c.milliseconds);
}

}  // namespace Vantor
