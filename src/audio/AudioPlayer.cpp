/*
 * Registers the AudioFX enumeration and the AudioPlayer component with the host.
 */
#include "audio/AudioPlayer.h"

#include "host/core/Registration.h"

HOST_REGISTER_ENUM(AudioFX);
HOST_REGISTER_COMPONENT(AudioPlayer, "AudioPlayer", "AudioPlayer");
