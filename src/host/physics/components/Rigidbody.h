// A rigid body: makes the colliders of its scene object simulated (dynamic) or moved by code
// (kinematic). Velocities in units per second; impulses in mass * units per second.
#pragma once

#include <boost/describe.hpp>

#include "host/physics/PhysicsTypes.h"
#include "host/scene/Behaviour.h"

namespace host {

class Rigidbody final : public Behaviour {
public:
    float mass() const { return _mass; }
    void setMass(float m);
    bool isKinematic() const { return _isKinematic; }
    void setIsKinematic(bool k);
    bool useGravity() const { return _useGravity; }
    void setUseGravity(bool g);
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    void setAngularVelocity(Vec3 v);
    void addForce(Vec3 force);
    void addImpulse(Vec3 impulse);
    void setFreezeRotation(bool freeze);

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    bool _freezeRotation = false;
    float _drag = 0.05f;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    BodyId body() const;
    void rebuildColliders();
    BOOST_DESCRIBE_CLASS(Rigidbody, (), (_mass, _isKinematic, _useGravity, _freezeRotation, _drag), (), ())
};

}  // namespace host
