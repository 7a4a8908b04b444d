/*
 * Registers the menu type enum with the host.
 */
#include "ui/UIMenuType.h"

#include "host/core/Registration.h"

HOST_REGISTER_ENUM(UIMenuType);
