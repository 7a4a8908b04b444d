/*
 * Writes the 60 fps target to the world's clock at start and leaves vSyncCount untouched.
 */
#include "app/ApplicationManager.h"

#include "host/core/Registration.h"
#include "host/scene/World.h"

HOST_REGISTER_COMPONENT(Vantor::ApplicationManager, "ApplicationManager", "Vantor::ApplicationManager");

namespace Vantor {

void ApplicationManager::start() { world().time().targetFrameRate = 60; }

}  // namespace Vantor
