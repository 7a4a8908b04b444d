/*
 * Passes both calls straight to AndroidVibrationEngine, holding no state and leaving the int kind
 * unchecked.
 */
#include "haptics/HapticAndroidInterface.h"

#include "haptics/AndroidVibrationEngine.h"

namespace Vantor {

void HapticAndroidInterface::vexaHapticFeedeback(int type) { AndroidVibrationEngine::feedback(type); }

bool HapticAndroidInterface::vexaHapticIsSupport() { return AndroidVibrationEngine::hasVibrator(); }

}  // namespace Vantor
