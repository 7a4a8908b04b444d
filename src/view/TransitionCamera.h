// The camera the camera manager moves during blends (flagged `_isTransitionCamera` in the scene).
#pragma once

#include <boost/describe.hpp>

#include "view/BaseCamera.h"
#include "view/CameraType.h"

class TransitionCamera : public Vantor::BaseCamera<CameraType> {
public:
    TransitionCamera() = default;

private:
    BOOST_DESCRIBE_CLASS(TransitionCamera, (Vantor::BaseCamera<CameraType>), (), (), ())
};
