// A billboard for world-space labels: every frame its forward axis points at the main camera,
// with world up as up. Without a main camera it keeps its rotation.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"

class UIFaceToCamera : public host::Behaviour {
protected:
    void update() override;

    BOOST_DESCRIBE_CLASS(UIFaceToCamera, (), (), (), ())
};
