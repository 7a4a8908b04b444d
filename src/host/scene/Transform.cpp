/*
 * Turns local position, rotation and scale into world values and back by walking the parent chain
 * on each call, so no world value is cached and none can go stale. The world setters convert into
 * the parent's space, store local values and stamp the change, which is how changedSince sees it.
 * The tree is held twice, as the child's _parent and the parent's _children, and setParent keeps
 * the two in step. It then carries the active state and the scene across, and leaves the
 * activation hooks until the end.
 */
#include "host/scene/Transform.h"

#include <algorithm>

#include "host/scene/GameObject.h"
#include "host/scene/World.h"

namespace host {

Vec3 Transform::position() const { return _parent ? _parent->transformPoint(_localPosition) : _localPosition; }

void Transform::setPosition(Vec3 p) {
    _localPosition = _parent ? _parent->inverseTransformPoint(p) : p;
    changed();
}

Quat Transform::rotation() const {
    return _parent ? (_parent->rotation() * _localRotation).normalized() : _localRotation;
}

void Transform::setRotation(Quat q) {
    q = q.normalized();
    _localRotation = _parent ? (_parent->rotation().inverse() * q).normalized() : q;
    changed();
}

Vec3 Transform::lossyScale() const { return _parent ? Vec3::scale(_parent->lossyScale(), _localScale) : _localScale; }

// Scales, rotates, then translates, and repeats this for each ancestor. An unrotated root at (1,
// 0, 0) with scale 2 maps local (3, 0, 0) to (7, 0, 0).
Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = _localRotation * Vec3::scale(local, _localScale) + _localPosition;
    return _parent ? _parent->transformPoint(p) : p;
}

// Undoes transformPoint in reverse order: the ancestors first, from the root down, then this
// level's translation, rotation and scale. An axis scaled to 0 cannot be inverted and gives 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 p = _parent ? _parent->inverseTransformPoint(world) : world;
    p = _localRotation.inverse() * (p - _localPosition);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(p.x, _localScale.x), safeDiv(p.y, _localScale.y), safeDiv(p.z, _localScale.z)};
}

Vec3 Transform::transformVector(Vec3 local) const {
    Vec3 v = _localRotation * Vec3::scale(local, _localScale);
    return _parent ? _parent->transformVector(v) : v;
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = Mat4::trs(_localPosition, _localRotation, _localScale);
    return _parent ? _parent->localToWorldMatrix() * local : local;
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 dir = worldTarget - position();
    // A target this close gives no usable direction, so the rotation is left as it is.
    if (dir.sqrMagnitude() < kEpsilon * kEpsilon) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::translate(Vec3 delta, Space space) {
    // The delta is rotated but not scaled, so the distance moved in the world is the length of
    // delta.
    if (space == Space::Self) delta = transformDirection(delta);
    setPosition(position() + delta);
}

void Transform::rotate(Vec3 e, Space space) {
    Quat q = Quat::euler(e);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        setLocalRotation(_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    // The world pose has to be read while the old parent is still linked; it is converted against
    // the new parent further down.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Read before the parent changes, so that the end of the method can tell whether the move
    // flipped the active state.
    bool wasActive = gameObject().activeInHierarchy();
    _parent = parent;
    changed();
    if (parent) parent->_children.push_back(this);
    gameObject().refreshActiveInHierarchy();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        // Finds the local scale that restores the old world scale: 6 under a parent scaled 2
        // becomes 3. Where the parent's scale is 0, the world value itself is stored.
        Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        _localScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    // A child takes its parent's scene; an object moved to the root keeps its own.
    if (parent) {
        // Each object holds its own scene id, so the whole subtree has to be rewritten.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()._sceneId = parent->gameObject()._sceneId;
            for (Transform* c : t->_children) stack.push_back(c);
        }
    }
    // Hooks run last because they may read the links, the pose or the scene, which are settled by
    // now.
    if (wasActive != gameObject().activeInHierarchy()) world().refreshActive(gameObject());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

Transform* Transform::getChild(int index) const {
    return index >= 0 && index < childCount() ? _children[std::size_t(index)] : nullptr;
}

// A root has no sibling list, so its index is the number of roots ahead of it in the world's
// object list.
int Transform::siblingIndex() const {
    if (!_parent) {
        int i = 0;
        for (GameObject* go : world().allObjects()) {
            if (&go->transform() == this) return i;
            if (!go->transform().parent()) ++i;
        }
        return 0;
    }
    auto& s = _parent->_children;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

// The transform is taken out first, so index counts the remaining siblings: in a, b, c, moving a
// to 1 gives b, a, c. An index out of range goes to the nearer end, and a root is left alone.
void Transform::setSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, const_cast<Transform*>(this));
}

void Transform::setAsLastSibling() { setSiblingIndex(childCount() + (_parent ? _parent->childCount() : 0)); }

// Takes the first child that matches at each level and does not backtrack: with two children named
// A, only the first is searched for A/B. An empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

}  // namespace host
