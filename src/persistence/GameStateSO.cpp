/*
 * Registers the GameStateSO asset type with the host by name.
 */
#include "persistence/GameStateSO.h"

#include "host/core/Registration.h"

HOST_REGISTER_ASSET(GameStateSO, "GameStateSO", "GameStateSO");
