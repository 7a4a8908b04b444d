/*
 * Restores a new player's values in memory; the version comes from the copy taken in onEnable(),
 * which loading a save does not alter.
 */
#include "persistence/BaseDataSO.h"

#include "host/core/Log.h"
#include "host/core/Registration.h"

HOST_REGISTER_ASSET(Vantor::BaseDataSO, "BaseDataSO", "Vantor::BaseDataSO");

namespace Vantor {

void BaseDataSO::reset() {
    level = 1;
    version = _shippedVersion;
    firstLaunchTime = 0;
    initialPlayTime = 0;
    disableAds = false;
    disableHaptic = false;
    sound = true;
    host::Log::info("[BaseDataSO::reset]");
}

}  // namespace Vantor
