// HapticFeedbackData: one entry of the haptic debug view, a coloured box that shrinks to its centre
// over the entry's life.
#pragma once

#include "haptics/HapticFeedbackType.h"
#include "host/math/Math.h"
#include "host/render/RenderFrame.h"

namespace Vantor {

class HapticFeedbackData {
public:
    // `now`: seconds of host time.
    HapticFeedbackData(HapticFeedbackType type, float now);

    HapticFeedbackType type;
    float startTime;  // seconds of host time at construction
    float lifeTime;   // seconds: Light 0.25, Medium 0.35, Heavy 0.45, others 1.0
    host::Color color;

    bool isComplete(float now) const { return now - startTime > lifeTime; }
    // The box of the index-th entry at `now`, in GUI pixels (x right, y down): the index-th
    // 100-pixel square from the left, inset by 50 * t on every side for t from 0 to 1 over its life.
    host::Rect box(int index, float now) const;
};

}  // namespace Vantor
