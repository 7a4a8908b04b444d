// HapticDebugger: the on-screen debug view of recent feedbacks. It records nothing in this build
// (Feedback does nothing), so the list stays empty and no view is drawn.
#pragma once

#include <boost/describe.hpp>

#include <vector>

#include "haptics/HapticFeedbackData.h"
#include "host/scene/Behaviour.h"
#include "host/ui/Sprite.h"

namespace Vantor {

class HapticDebugger : public host::Behaviour {
public:
    void Feedback(HapticFeedbackType /*type*/) {}
    const std::vector<HapticFeedbackData>& lastFeedbacks() const { return _lastFeedbacks; }

protected:
    void start() override { _lastFeedbacks.clear(); }

private:
    host::Ref<host::Sprite> _debugTexture;
    std::vector<HapticFeedbackData> _lastFeedbacks;

    BOOST_DESCRIBE_CLASS(HapticDebugger, (), (), (), (_debugTexture))
};

}  // namespace Vantor
