// Haptics: vibration feedback of named kinds through the haptic manager, which hands each one to
// the platform (the Android vibration engine over the Java bridge, or rumble on a desktop gamepad).
#pragma once

#include <boost/describe.hpp>

namespace Vantor {

// The feedback kinds; the value crosses to the platform interfaces as a plain int.
enum class HapticFeedbackType : int {
    FeedbackLight = 0,
    FeedbackMedium = 1,
    FeedbackHeavy = 2,
    FeedbackSoft = 3,
    FeedbackRigid = 4,
    FeedbackSuccess = 5,
    FeedbackWarning = 6,
    FeedbackError = 7,
    FeedbackSelection = 8,
};
BOOST_DESCRIBE_ENUM(HapticFeedbackType, FeedbackLight, FeedbackMedium, FeedbackHeavy, FeedbackSoft, FeedbackRigid,
                    FeedbackSuccess, FeedbackWarning, FeedbackError, FeedbackSelection)

}  // namespace Vantor
