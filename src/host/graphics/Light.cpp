/*
 * Enlists the light with its world's RenderSystem while enabled, and derives its direction from
 * the transform, so turning the object turns the light.
 */
#include "host/graphics/Light.h"

#include "host/core/Registration.h"
#include "host/graphics/RenderSystem.h"

namespace host {

HOST_REGISTER_ENUM(LightType);
HOST_REGISTER_COMPONENT(Light, "Light", "Light");

Vec3 Light::direction() const { return transform().forward(); }

void Light::onEnable() { RenderSystem::of(world()).enlist(*this); }
void Light::onDisable() { RenderSystem::of(world()).delist(*this); }

}  // namespace host
