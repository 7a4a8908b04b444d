/*
 * Registers TemplateSwapper as a component; it adds no logic here.
 */
#include "util/TemplateSwapper.h"

#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(Vantor::TemplateSwapper, "TemplateSwapper", "Vantor::TemplateSwapper");
