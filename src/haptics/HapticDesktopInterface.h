// HapticDesktopInterface: feedback on a desktop, as rumble on the attached game controllers (none
// attached: nothing happens). Each kind becomes one rumble of the strength its Android amplitude
// has; Soft and Rigid play nothing, as on Android.
#pragma once

#include <cstdint>

namespace Vantor {

struct RumbleCommand {
    float lowStrength = 0;           // 0..1, the heavy motor
    float highStrength = 0;          // 0..1, the light motor
    std::uint32_t milliseconds = 0;  // 0: no rumble
    bool operator==(const RumbleCommand&) const = default;
};

class HapticDesktopInterface {
public:
    HapticDesktopInterface() = delete;
    // The rumble a feedback kind (as int) becomes; milliseconds 0 for none.
    static RumbleCommand rumbleFor(int type);
    static void vexaHapticFeedeback(int type);
};

}  // namespace Vantor
