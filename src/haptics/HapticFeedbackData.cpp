/*
 * Fixes an entry's life and colour from its feedback kind at construction, then works out its box
 * on demand from the time passed in, so nothing needs updating per frame.
 */
#include "haptics/HapticFeedbackData.h"

#include <algorithm>

namespace Vantor {

namespace {
float lifeTimeOf(HapticFeedbackType t) {
    switch (t) {
        case HapticFeedbackType::FeedbackLight:
            return 0.25f;
        case HapticFeedbackType::FeedbackMedium:
            return 0.35f;
        case HapticFeedbackType::FeedbackHeavy:
            return 0.45f;
        default:
            return 1.0f;
    }
}

host::Color colorOf(HapticFeedbackType t) {
    switch (t) {
        case HapticFeedbackType::FeedbackLight:
            return host::Color::green();
        case HapticFeedbackType::FeedbackMedium:
            return {1.0f, 0.92f, 0.016f, 1.0f};  // the host's yellow
        case HapticFeedbackType::FeedbackHeavy:
            return host::Color::red();
        default:
            return host::Color::white();
    }
}
}  // namespace

HapticFeedbackData::HapticFeedbackData(HapticFeedbackType t, float now)
    : type(t), startTime(now), lifeTime(lifeTimeOf(t)), color(colorOf(t)) {}

host::Rect HapticFeedbackData::box(int index, float now) const {
    // The clamp keeps the box at full size before startTime and at zero size after its life. A
    // Light entry 0.125 s old has t 0.5 and inset 25, so index 2 gives x 225, y 25 and sides of
    // 50.
    float t = std::clamp((now - startTime) / lifeTime, 0.0f, 1.0f);
    float inset = 50.0f * t;
    return {inset + 100.0f * float(index), inset, 100.0f - 2.0f * inset, 100.0f - 2.0f * inset};
}

}  // namespace Vantor
