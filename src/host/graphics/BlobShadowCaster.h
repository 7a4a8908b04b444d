// Casts a blob shadow: a soft dark disc on the ground under a scene object, the cheap shadow of a
// small character (drawn as a BlobShadow of the RenderFrame).
// The ground is the first solid collider straight below the object (its own colliders and those of
// its children excepted); without physics it is the plane y = 0.
#pragma once

#include <boost/describe.hpp>

#include <optional>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"

namespace host {

class BlobShadowCaster final : public Behaviour {
public:
    float radius() const { return _radius; }
    void setRadius(float r) { _radius = r; }
    float opacity() const { return _opacity; }
    void setOpacity(float o) { _opacity = o; }

    // Where the disc lies and how dark it is this frame; none when there is no ground below
    // within `_maxDistance` or the object is `_fadeHeight` or more above it. `syncPhysics` false
    // skips bringing the physics world up to date first (the caller did, for many shadows).
    struct Placement {
        Vec3 position;
        float opacity = 0;
    };
    std::optional<Placement> place(bool syncPhysics = true) const;

    float _radius = 0.5f;        // world units
    float _opacity = 0.45f;      // 0..1, right on the ground
    Vec3 _offset{};              // world offset of the disc's centre from the object's position
    float _maxDistance = 20.0f;  // how far down the ground is looked for
    float _fadeHeight = 4.0f;    // height above the ground at which the disc has faded out; 0: never

protected:
    void onEnable() override;
    void onDisable() override;

private:
    BOOST_DESCRIBE_CLASS(BlobShadowCaster, (), (_radius, _opacity, _offset, _maxDistance, _fadeHeight), (), ())
};

}  // namespace host
