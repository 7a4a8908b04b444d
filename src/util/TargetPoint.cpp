/*
 * Registers TargetPoint as a component; its accessors are inline in the header.
 */
#include "util/TargetPoint.h"

#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(Vantor::TargetPoint, "TargetPoint", "Vantor::TargetPoint");
