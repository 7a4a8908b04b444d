/*
 * Computes screen pixels per canvas unit from the screen and reference sizes, or from a constant
 * factor.
 */
#include "host/ui/CanvasScaler.h"

#include <cmath>

#include "host/core/Registration.h"
#include "host/ui/Canvas.h"

namespace host {

HOST_REGISTER_COMPONENT(CanvasScaler, "CanvasScaler", "CanvasScaler");

float CanvasScaler::scaleFactor(ScaleMode mode, Vec2 screen, Vec2 reference, float match, float constantFactor) {
    if (mode == ScaleMode::ConstantPixelSize) return constantFactor > 0 ? constantFactor : 1.0f;
    // The divisions and logarithms below need positive sizes; anything else falls back to 1.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    float m = clamp01(match);
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // Screen 2160 x 1920 on reference 1080 x 1920 gives logs 1 and 0: match 0 yields 2, match 0.5
    // about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float CanvasScaler::scaleFactor() const {
    const Canvas* canvas = getComponent<Canvas>();
    return canvas ? scaleFactorFor(canvas->screenSize()) : 1.0f;
}

}  // namespace host
