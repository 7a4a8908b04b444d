// The game's camera manager: the framework manager over CameraType, found through
// Vantor::BaseCameraManager<CameraType>::instance().
#pragma once

#include "view/BaseCameraManager.h"
#include "view/CameraType.h"

class CameraManager : public Vantor::BaseCameraManager<CameraType> {
public:
    CameraManager() = default;

protected:
    void start() override {}
};
