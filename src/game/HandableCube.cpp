/*
 * Registers the cube with the host under its own name.
 */
#include "game/HandableCube.h"

#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(HandableCube, "HandableCube", "HandableCube");
