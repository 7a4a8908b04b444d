// Collider components: a body of the physics world bound to a scene object. Moving the object's
// transform moves the collider; a Rigidbody on the same object makes it simulated. Solid colliders
// collide, trigger colliders report entering and leaving.
#pragma once

#include <boost/describe.hpp>

#include "host/physics/PhysicsTypes.h"
#include "host/scene/Behaviour.h"

namespace host {

class PhysicsSystem;
class Rigidbody;

class Collider : public Behaviour {
public:
    bool isTrigger() const { return _isTrigger; }
    void setIsTrigger(bool trigger);
    Vec3 center() const { return _center; }
    void setCenter(Vec3 c);
    // The rigid body on the same scene object, if any.
    Rigidbody* attachedRigidbody() const;
    BodyId body() const { return _body; }

    // Parameters of the shape in local units (before the object's scale).
    virtual ShapeDesc shape() const = 0;

    bool _isTrigger = false;
    Vec3 _center{};

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // The body needs rebuilding (shape, trigger flag or rigid body changed).
    void markDirty();

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    friend class CharacterController;
    BodyId _body;
    bool _dirty = true;
    std::uint64_t _key = 0;  // index in the physics system's collider table
    // Pose and scale last written to or read from the body, to see transform changes.
    Vec3 _syncedPosition{};
    Quat _syncedRotation{};
    Vec3 _syncedScale{1, 1, 1};
    int _syncedLayer = 0;
    bool _syncedHearing = true;   // whether the body reports contacts: its object hears collisions
    std::uint64_t _syncedAt = 0;  // World::changeStamp() when the values above were last compared
    bool _isCharacter = false;    // a CharacterController: spares the per-frame sync a dynamic_cast
    BOOST_DESCRIBE_CLASS(Collider, (), (_isTrigger, _center), (), ())
};

class BoxCollider final : public Collider {
public:
    Vec3 size() const { return _size; }
    void setSize(Vec3 s) {
        _size = s;
        markDirty();
    }
    ShapeDesc shape() const override { return ShapeDesc::box(_size * 0.5f); }
    Vec3 _size{1, 1, 1};
    BOOST_DESCRIBE_CLASS(BoxCollider, (Collider), (_size), (), ())
};

class SphereCollider final : public Collider {
public:
    float radius() const { return _radius; }
    void setRadius(float r) {
        _radius = r;
        markDirty();
    }
    ShapeDesc shape() const override { return ShapeDesc::sphere(_radius); }
    float _radius = 0.5f;
    BOOST_DESCRIBE_CLASS(SphereCollider, (Collider), (_radius), (), ())
};

// Stands along the local y axis; height includes both caps.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return _radius; }
    float height() const { return _height; }
    void setRadius(float r) {
        _radius = r;
        markDirty();
    }
    void setHeight(float h) {
        _height = h;
        markDirty();
    }
    ShapeDesc shape() const override { return ShapeDesc::capsule(_radius, _height); }
    float _radius = 0.5f;
    float _height = 2.0f;
    BOOST_DESCRIBE_CLASS(CapsuleCollider, (Collider), (_radius, _height), (), ())
};

// Static triangle mesh (level geometry).
class MeshCollider final : public Collider {
public:
    void setMesh(std::shared_ptr<const TriangleMesh> mesh) {
        _mesh = std::move(mesh);
        markDirty();
    }
    ShapeDesc shape() const override { return ShapeDesc::triangles(_mesh); }

private:
    std::shared_ptr<const TriangleMesh> _mesh;
};

}  // namespace host
