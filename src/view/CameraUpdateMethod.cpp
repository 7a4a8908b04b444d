/*
 * Registers the follow-step phases with the host from one source file.
 */
#include "view/CameraUpdateMethod.h"

#include "host/core/Registration.h"

HOST_REGISTER_ENUM(Vantor::CameraUpdateMethod);
