/*
 * Registers two asset classes and an enum with the host by name.
 */
#include "services/BuildSettingsSO.h"

#include "host/core/Registration.h"

HOST_REGISTER_ASSET(Vantor::BuildSettingsSO, "BuildSettingsSO", "Vantor::BuildSettingsSO");
HOST_REGISTER_ASSET(Vantor::PipelineChangerSO, "PipelineChangerSO", "Vantor::PipelineChangerSO");
HOST_REGISTER_ENUM(Vantor::BuildSettingsType);
