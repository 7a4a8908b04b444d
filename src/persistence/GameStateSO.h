// GameStateSO: a data asset for transient game state. It has no fields; when the host disables it
// (as it unloads it) it resets itself, so no state outlives the asset's load.
#pragma once

#include "persistence/BaseScriptableObject.h"

class GameStateSO : public Vantor::BaseScriptableObject {
public:
    void reset() override {}

protected:
    void onDisable() override { reset(); }
};
