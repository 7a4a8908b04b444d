// Development helper: each press of `KeySafeArea` switches SafeArea::Sim to the next simulated
// device (None included). It removes itself from builds where the simulation does not apply.
#pragma once

#include <boost/describe.hpp>

#include <string>
#include <vector>

#include "host/scene/Behaviour.h"
#include "ui/SafeArea.h"

namespace Vantor {

class SafeAreaDemo : public host::Behaviour {
public:
    std::string KeySafeArea = "A";  // a key name of host::Input
    std::vector<SimDevice> Sims;
    int SimIdx = 0;

protected:
    void awake() override;
    void update() override;

private:
    BOOST_DESCRIBE_CLASS(SafeAreaDemo, (), (), (), (KeySafeArea))
};

}  // namespace Vantor
