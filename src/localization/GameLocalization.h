// GameLocalization: loads the game's translations when its scene loads, in the language the player
// chose or else the device's, before any label translates itself (labels do so before their first
// frame). A language chosen during play therefore applies when the scene next loads.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"
#include "localization/LocalizationData.h"

class GameLocalization : public host::Behaviour {
protected:
    void awake() override;

private:
    host::Ref<Vantor::LocalizationData> _localizationData;

    BOOST_DESCRIBE_CLASS(GameLocalization, (), (), (), (_localizationData))
};
