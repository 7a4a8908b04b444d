// A hand cursor on a screen-space UI element, for recorded demos: it glides toward the pointer at
// up to `maxSpeed` screen pixels per second and shrinks to `scaleOnPress` while the pointer is
// pressed (0.15 s each way).
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"

namespace Vantor {

class CPIHand : public host::Behaviour {
public:
    static constexpr float kScaleDuration = 0.15f;  // seconds

    float scaleOnPress = 0.8f;
    float maxSpeed = 4000.0f;  // screen pixels per second

protected:
    void update() override;

private:
    BOOST_DESCRIBE_CLASS(CPIHand, (), (), (), (scaleOnPress, maxSpeed))
};

}  // namespace Vantor
