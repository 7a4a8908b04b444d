/*
 * Subscribes a handler for the finish event on enable and removes it on disable; the handler plays
 * the particle effect if one is set.
 */
#include "view/MainCamera.h"

#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(MainCamera, "MainCamera", "MainCamera");

using Vantor::EventHandler;
using Vantor::VantorExtensions;

void MainCamera::onEnable() {
    VantorExtensions::addListener<int>(*this, Events::FINISH_PARTICLE,
                                       EventHandler<int>(this, &MainCamera::onFinishParticle));
}

void MainCamera::onDisable() {
    // Names the same event, object and method as the subscription in onEnable; the two must be
    // changed together.
    VantorExtensions::removeListener<int>(*this, Events::FINISH_PARTICLE,
                                          EventHandler<int>(this, &MainCamera::onFinishParticle));
}

void MainCamera::onFinishParticle(host::Object*, Vantor::Event<int>&) {
    if (host::ParticleSystem* p = _particle.get()) p->play();
}
