// ApplicationManager: a plain component that sets the 60 fps frame-rate target before its first frame.
#pragma once

#include "host/scene/Behaviour.h"

namespace Vantor {

class ApplicationManager : public host::Behaviour {
protected:
    void start() override;
};

}  // namespace Vantor
