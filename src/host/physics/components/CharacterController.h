// A capsule character controller moved by code: move() sweeps and slides it against solid
// colliders, updates the transform, and tells the behaviours of its object about every collider it
// touched (onControllerColliderHit) before it returns. It enters trigger volumes like any collider.
#pragma once

#include <boost/describe.hpp>

#include "host/physics/components/Collider.h"

namespace host {

class CharacterController final : public Collider {
public:
    CharacterController() { _isCharacter = true; }

    // Moves by `displacement` (world units, not per second) and returns where it touched.
    std::uint8_t move(Vec3 displacement);
    bool isGrounded() const { return (_flags & CollisionBelow) != 0; }
    std::uint8_t collisionFlags() const { return _flags; }
    float radius() const { return _radius; }
    float height() const { return _height; }

    ShapeDesc shape() const override { return ShapeDesc::capsule(_radius, _height); }

    float _radius = 0.5f;
    float _height = 2.0f;
    float _skinWidth = 0.02f;
    float _stepOffset = 0.3f;
    float _slopeLimit = 45.0f;

private:
    std::uint8_t _flags = CollisionNone;
    BOOST_DESCRIBE_CLASS(CharacterController, (Collider), (_radius, _height, _skinWidth, _stepOffset, _slopeLimit), (),
                         ())
};

}  // namespace host
