// Contact records handed to behaviours: a collision between two solid colliders, and a collider
// that a character controller touched while moving. Pointers are valid for the call only.
#pragma once

#include <array>

#include "host/physics/PhysicsTypes.h"

namespace host {

class Collider;
class CharacterController;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;  // the other collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other's, if any
    Vec3 relativeVelocity;           // of the other relative to this one
    Vec3 impulse;
    int contactCount = 0;
    std::array<ContactPoint, ContactEvent::kMaxPoints> contacts{};  // normals point towards this one
};

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point;
    Vec3 normal;
    Vec3 moveDirection;
    float moveLength = 0;
};

}  // namespace host
