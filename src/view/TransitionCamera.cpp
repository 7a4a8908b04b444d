/*
 * Registers the component; its behaviour comes from the base camera template.
 */
#include "view/TransitionCamera.h"

#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(TransitionCamera, "TransitionCamera", "TransitionCamera");
