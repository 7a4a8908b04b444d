/*
 * Steps SafeArea::Sim through the simulated devices on a key press. The list comes from the
 * described enumerators of SimDevice, so one added to that description joins the cycle by itself.
 * Sim is static, so a press reaches every SafeArea at its next Refresh.
 */
#include "ui/SafeAreaDemo.h"

#include <boost/describe/enum_to_string.hpp>
#include <boost/mp11/algorithm.hpp>
#include <fmt/format.h>

#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/input/Input.h"
#include "host/scene/World.h"

namespace Vantor {

HOST_REGISTER_COMPONENT(SafeAreaDemo, "SafeAreaDemo", "Vantor::SafeAreaDemo");

void SafeAreaDemo::awake() {
    if (!SafeArea::isEditor()) {
        world().destroy(this);
        return;
    }
    Sims.clear();
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<SimDevice>>(
        [&](auto D) { Sims.push_back(D.value); });
}

void SafeAreaDemo::update() {
    // The test for an empty list also keeps the modulo below from dividing by zero.
    if (Sims.empty() || !host::Input::of(world()).keyDown(KeySafeArea)) return;
    // With five entries, index 4 goes to 5 % 5 = 0, which is None.
    SimIdx = (SimIdx + 1) % int(Sims.size());
    SafeArea::Sim = Sims[std::size_t(SimIdx)];
    host::Log::info(fmt::format("Switched to sim device {0} with debug key '{1}'",
                                boost::describe::enum_to_string(SafeArea::Sim, "?"), KeySafeArea));
}

}  // namespace Vantor
