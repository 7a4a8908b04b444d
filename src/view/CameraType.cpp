/*
 * Registers the camera keys with the host from one source file.
 */
#include "view/CameraType.h"

#include "host/core/Registration.h"

HOST_REGISTER_ENUM(CameraType);
