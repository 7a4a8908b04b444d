/*
 * Registers the show and hide panel base with the host.
 */
#include "ui/GamePanelBase.h"

#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(GamePanelBase, "GamePanelBase", "GamePanelBase");
