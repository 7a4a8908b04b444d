/*
 * Keeps the world's AudioSystem informed of its enabled listeners: enabling the component enlists
 * it, disabling it delists it.
 */
#include "host/audio/AudioListener.h"

#include "host/audio/AudioSystem.h"
#include "host/core/Registration.h"

namespace host {

HOST_REGISTER_COMPONENT(AudioListener, "AudioListener", "AudioListener");

void AudioListener::onEnable() { AudioSystem::of(world()).enlist(*this); }
void AudioListener::onDisable() { AudioSystem::of(world()).delist(*this); }

}  // namespace host
