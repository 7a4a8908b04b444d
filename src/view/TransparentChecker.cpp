/*
 * Fades what the sweep meets and remembers that one material in `_lastTargetMaterial`, so that a
 * later hit can restore it. A hit on something without a renderer restores and forgets it too.
 */
#include "view/TransparentChecker.h"

#include "host/core/Registration.h"
#include "host/graphics/MeshRenderer.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/PhysicsSystem.h"

HOST_REGISTER_COMPONENT(TransparentChecker, "TransparentChecker", "TransparentChecker");

// Reads the whole colour and writes it back, so red, green and blue are kept.
void TransparentChecker::setAlpha(host::Material& material, float alpha) {
    host::Color c = material.color();
    c.a = alpha;
    material.setColor(c);
}

void TransparentChecker::update() {
    host::Transform* player = _playerTransform.get();
    if (!player) return;
    const host::Vec3 origin = transform().position();
    // Normalised, so the sweep's reach is set by `_castDistance` alone and not by the distance to
    // the player.
    const host::Vec3 direction = (player->position() - origin).normalized();
    auto hit = host::Physics::sphereCast(origin, _radius, direction, _castDistance, layerMaskOf(_layerMask));
    if (!hit || !hit->collider) return;

    host::Material* last = _lastTargetMaterial.get();
    if (auto* renderer = hit->collider->gameObject().getComponent<host::MeshRenderer>()) {
        // The renderer's own copy, so that other objects sharing its material stay opaque.
        host::Material& material = renderer->material();
        // Compared by address: while one occluder stays in the way, it is not reset to opaque
        // first.
        if (last && last != &material) setAlpha(*last, 1.0f);
        _lastTargetMaterial = &material;
        setAlpha(material, _targetAlpha);
        return;
    }
    if (last) setAlpha(*last, 1.0f);
    _lastTargetMaterial = nullptr;
}
