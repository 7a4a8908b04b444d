// Keeps a centred panel (the pause menu's box) in the room the HUD's top band leaves on the
// screen, shrunk when the room is smaller than the panel, as ResultPanel::fit lays out the result.
// Sizes are canvas units.
#pragma once

#include <boost/describe.hpp>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"

class HudRoomFitter : public host::Behaviour {
public:
    void fit();

protected:
    void onEnable() override { fit(); }
    void lateUpdate() override { fit(); }

private:
    host::Vec2 _contentSize{760.0f, 1000.0f};
    float _topReserve = 420.0f;
    float _margin = 40.0f;

    BOOST_DESCRIBE_CLASS(HudRoomFitter, (), (), (), (_contentSize, _topReserve, _margin))
};
