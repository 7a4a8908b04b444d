// Transforms: position, rotation and scale relative to a parent, and the ordered children.
// World values are derived from the parent chain on demand (hierarchies here are shallow).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/math/Math.h"
#include "host/scene/Component.h"

namespace host {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vec3 localPosition() const { return _localPosition; }
    void setLocalPosition(Vec3 p) {
        _localPosition = p;
        changed();
    }
    Quat localRotation() const { return _localRotation; }
    void setLocalRotation(Quat q) {
        _localRotation = q.normalized();
        changed();
    }
    Vec3 localScale() const { return _localScale; }
    void setLocalScale(Vec3 s) {
        _localScale = s;
        changed();
    }
    Vec3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    // Product of the scales up the chain (exact for unrotated or uniformly scaled hierarchies).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void setForward(Vec3 f) { setRotation(Quat::lookRotation(f)); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
    // Applies scale too, like a point without the translation.
    Vec3 transformVector(Vec3 local) const;
    Mat4 localToWorldMatrix() const;

    void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());
    void lookAt(const Transform& target, Vec3 worldUp = Vec3::up()) { lookAt(target.position(), worldUp); }
    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);

    // Whether this transform or one of its ancestors changed (local values or parent) after `stamp`,
    // a reading of World::changeStamp(): what follows the world pose (the physics sync) skips the
    // transforms that stood still.
    bool changedSince(std::uint64_t stamp) const {
        for (const Transform* t = this; t; t = t->_parent)
            if (t->_changedAt > stamp) return true;
        return false;
    }

    // The reading of World::changeStamp() at this transform's own last change (local values or
    // parent; its ancestors' changes not included).
    std::uint64_t localChangeStamp() const { return _changedAt; }

    Transform* parent() const { return _parent; }
    // Reparents; with worldPositionStays the world pose is kept, otherwise the local values are.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    bool isChildOf(const Transform& other) const;
    int childCount() const { return int(_children.size()); }
    Transform* getChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    // Finds a descendant by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;

private:
    friend class GameObject;
    friend class World;
    // Every change of the local values or the parent takes the next tick of the world's clock.
    void changed() { _changedAt = ++*_clock; }
    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale = Vec3::one();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    std::uint64_t* _clock = nullptr;  // the world's change clock (World::changeStamp)
    std::uint64_t _changedAt = 0;     // its reading at the last change
};

}  // namespace host
