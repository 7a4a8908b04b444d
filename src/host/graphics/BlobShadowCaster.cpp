#include "host/graphics/BlobShadowCaster.h"

#include <vector>

#include "host/core/Registration.h"
#include "host/graphics/RenderSystem.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/scene/World.h"

namespace host {

HOST_REGISTER_COMPONENT(BlobShadowCaster, "BlobShadowCaster", "BlobShadowCaster");

namespace {
// The ray starts this far above the object's position, so an object standing exactly on the
// ground still finds it; its own colliders are skipped below.
constexpr float kRayLift = 0.05f;

bool ownCollider(const Collider* c, const Transform& self) {
    if (!c) return true;  // a body without a component: not part of the scene's ground
    const Transform& t = c->transform();
    return &t == &self || t.isChildOf(self);
}

std::optional<float> groundBelow(World& world, Vec3 from, float maxDistance, const Transform& self, bool sync) {
    PhysicsSystem* physics = &world.physics();
    if (!physics->hasColliders()) return 0.0f;  // a scene without physics stands on the ground plane
    if (sync) physics->sync();
    static thread_local std::vector<RayHit> hits;
    physics->physics().raycastAll(from, Vec3::down(), maxDistance, hits);
    for (const RayHit& h : hits)
        if (!ownCollider(physics->colliderOf(h.userData), self)) return h.point.y;
    return std::nullopt;
}
}  // namespace

std::optional<BlobShadowCaster::Placement> BlobShadowCaster::place(bool syncPhysics) const {
    Vec3 at = transform().position() + _offset;
    std::optional<float> ground =
        groundBelow(world(), at + Vec3::up() * kRayLift, _maxDistance + kRayLift, transform(), syncPhysics);
    if (!ground) return std::nullopt;
    float height = std::max(at.y - *ground, 0.0f);
    float fade = _fadeHeight > 0 ? 1.0f - height / _fadeHeight : 1.0f;
    if (fade <= 0) return std::nullopt;
    return Placement{{at.x, *ground, at.z}, clamp01(_opacity) * fade};
}

void BlobShadowCaster::onEnable() { RenderSystem::of(world()).enlist(*this); }
void BlobShadowCaster::onDisable() { RenderSystem::of(world()).delist(*this); }

}  // namespace host
