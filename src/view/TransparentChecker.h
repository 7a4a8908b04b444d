// Keeps the player visible from the main camera: every frame a sphere is swept from this object
// toward the player, and the first object met with a renderer gets the alpha `_targetAlpha` on its
// material's colour; the occluder made translucent before is restored to alpha 1 when the sweep
// meets a different object. A sweep that meets nothing changes nothing.
#pragma once

#include <boost/describe.hpp>

#include "game/GameLayers.h"
#include "host/graphics/Material.h"
#include "host/scene/Behaviour.h"
#include "host/scene/Transform.h"

class TransparentChecker : public host::Behaviour {
public:
    host::Transform* playerTransform() const { return _playerTransform.get(); }
    void setPlayerTransform(host::Transform* player) { _playerTransform = player; }
    // The material currently made translucent, or nullptr.
    host::Material* lastTargetMaterial() const { return _lastTargetMaterial.get(); }

    // ---- editor fields (scene data) ----
    host::Ref<host::Transform> _playerTransform;  // while unset the component does nothing
    LayerNames _layerMask;                        // layers that can occlude
    float _radius = 0.0f;                         // world units, radius of the swept sphere
    float _castDistance = 0.0f;                   // world units, length of the sweep
    float _targetAlpha = 0.0f;                    // 0..1

protected:
    void update() override;

private:
    static void setAlpha(host::Material& material, float alpha);

    host::Ref<host::Material> _lastTargetMaterial;

    BOOST_DESCRIBE_CLASS(TransparentChecker, (), (_playerTransform, _layerMask, _radius, _castDistance, _targetAlpha),
                         (), ())
};
