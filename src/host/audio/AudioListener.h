// AudioListener ("AudioListener" in scene files): where 3-D sources are heard from, the pose of
// its transform. Of the enabled listeners of a world the first one hears; cameras carry one and
// switch it with their camera component.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"

namespace host {

class AudioListener final : public Behaviour {
protected:
    void onEnable() override;
    void onDisable() override;

    BOOST_DESCRIBE_CLASS(AudioListener, (), (), (), ())
};

}  // namespace host
