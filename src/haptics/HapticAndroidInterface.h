// HapticAndroidInterface: the haptic manager's door to the Android vibration engine.
#pragma once

namespace Vantor {

class HapticAndroidInterface {
public:
    HapticAndroidInterface() = delete;
    // Plays a feedback kind (a HapticFeedbackType as int).
    static void vexaHapticFeedeback(int type);
    // Whether the device has a vibrator.
    static bool vexaHapticIsSupport();
};

}  // namespace Vantor
