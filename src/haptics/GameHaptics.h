// GameHaptics: the game's moments as feedback. A light tap when an egg hatches, a medium one when a
// chick is delivered, a heavy one when the player is caught ("LEVEL_FAILED") and the success
// pattern at completion ("LEVEL_COMPLETED"), once per level even when a guard's touch and its
// vision cone both report the same catch. Before its first frame it applies the saved vibration
// switch (DataSO's disableHaptic) to the haptic manager; a settings screen that changes the switch
// calls applySwitch again.
#pragma once

#include <boost/describe.hpp>

#include "core/Event.h"
#include "host/scene/Behaviour.h"
#include "persistence/DataSO.h"

class GameHaptics : public host::Behaviour {
public:
    static void eggHatched();
    static void chickDelivered();
    // Sets the haptic manager's isActive from the saved switch; nothing without a manager.
    static void applySwitch(const Vantor::BaseDataSO& data);

    void onLevelLoaded(host::Object* sender, Vantor::Event<host::Object*>& eventData);
    void onLevelFailed(host::Object* sender, Vantor::Event<host::Object*>& eventData);
    void onLevelCompleted(host::Object* sender, Vantor::Event<host::Object*>& eventData);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    host::Ref<DataSO> _dataSO;
    bool _levelOver = false;  // a result was felt since the last "LEVEL_LOADED"

    BOOST_DESCRIBE_CLASS(GameHaptics, (), (), (), (_dataSO))
};
