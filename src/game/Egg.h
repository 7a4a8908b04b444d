// Egg: a collectable that spins in place, tilted by `_initialXRotation`, from its first frame until
// the player picks it up (the pickup is the player's). Each spin cycle of `_rotationSpeed` seconds
// turns it from its start orientation towards `_targetRotation` along the shortest path, and the
// next cycle adds the same turn again; a target equal to the start does not turn at all.
#pragma once

#include <boost/describe.hpp>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"

class Egg : public host::Behaviour {
protected:
    void start() override;

private:
    float _initialXRotation = 20.0f;         // degrees about x
    host::Vec3 _targetRotation{20, 120, 0};  // Euler degrees; x is replaced by _initialXRotation
    float _rotationSpeed = 1.0f;             // seconds per spin cycle (not a speed)

    BOOST_DESCRIBE_CLASS(Egg, (), (), (), (_initialXRotation, _targetRotation, _rotationSpeed))
};
