/*
 * Starts tweens that move, scale or turn a Transform. Most functions supply a getter and a setter,
 * which transformTween wraps in a LerpDriver and hands to the current runner; rotateBy uses
 * TurnDriver, because its goal is an offset and not an end value. Without a current runner they
 * return an empty Tween and leave the transform untouched. Each tween has its transform set as
 * target, and the drivers keep only a plain pointer to it, which does not extend its life.
 */
#include "host/tween/TransformTweens.h"

#include <memory>

#include "host/scene/World.h"
#include "host/tween/TweenRunner.h"
#include "host/tween/Tweens.h"

namespace host {

namespace {

// Takes a getter instead of a start value, so the driver decides when the start is read. T follows
// from the type of the goal: float for one axis, Vec3 or Quat for whole values.
template <class T, class Get, class Set> Tween transformTween(Transform& t, T to, float duration, Get get, Set set) {
    TweenRunner* r = currentTweens();
    if (!r) return {};
    Transform* tp = &t;
    auto driver = std::make_unique<LerpDriver<T>>([tp, get] { return get(*tp); }, to, [tp, set](T v) { set(*tp, v); });
    return r->add(std::move(driver), duration).setTarget(tp);
}

// Turns by an Euler offset from the start rotation; the offset is scaled, not the rotation, so a
// turn beyond 180 degrees keeps its way round.
class TurnDriver final : public TweenDriver {
public:
    TurnDriver(Transform& t, Vec3 euler, Space space) : _t(&t), _euler(euler), _space(space) {}
    // Must run before the other methods, since every pose is computed from the rotation stored
    // here.
    void begin() override { _from = _t->localRotation(); }
    void apply(float e) override { _t->setLocalRotation(at(e)); }
    void applyExact(bool atEnd) override { _t->setLocalRotation(atEnd ? at(1.0f) : _from); }
    // The next cycle starts where this one ended: with an offset of 90 degrees, cycles start at 0,
    // 90, 180. Normalizing keeps rounding errors from building up over many cycles.
    void advanceCycle() override { _from = at(1.0f).normalized(); }

private:
    // Always works from _from, never from the current pose, so repeated calls do not accumulate.
    // An offset of 360 degrees at e = 0.5 gives a half turn. The product's order picks the axes:
    // on the right the turn is about the object's own axes, on the left about those _from is
    // expressed in.
    Quat at(float e) const {
        Quat turn = Quat::euler(_euler * e);
        return _space == Space::Self ? _from * turn : turn * _from;
    }
    Transform* _t;
    Vec3 _euler;
    Space _space;
    Quat _from;
};

}  // namespace

Tween moveTo(Transform& t, Vec3 p, float d) {
    return transformTween(
        t, p, d, [](Transform& x) { return x.position(); }, [](Transform& x, Vec3 v) { x.setPosition(v); });
}

Tween localMoveTo(Transform& t, Vec3 p, float d) {
    return transformTween(
        t, p, d, [](Transform& x) { return x.localPosition(); }, [](Transform& x, Vec3 v) { x.setLocalPosition(v); });
}

// The setter reads the position again and replaces only x, so tweens of y and z can run on the
// same transform at the same time.
Tween localMoveX(Transform& t, float v, float d) {
    return transformTween(
        t, v, d, [](Transform& x) { return x.localPosition().x; },
        [](Transform& x, float a) {
            Vec3 p = x.localPosition();
            p.x = a;
            x.setLocalPosition(p);
        });
}

Tween localMoveY(Transform& t, float v, float d) {
    return transformTween(
        t, v, d, [](Transform& x) { return x.localPosition().y; },
        [](Transform& x, float a) {
            Vec3 p = x.localPosition();
            p.y = a;
            x.setLocalPosition(p);
        });
}

Tween localMoveZ(Transform& t, float v, float d) {
    return transformTween(
        t, v, d, [](Transform& x) { return x.localPosition().z; },
        [](Transform& x, float a) {
            Vec3 p = x.localPosition();
            p.z = a;
            x.setLocalPosition(p);
        });
}

Tween scaleTo(Transform& t, Vec3 s, float d) {
    return transformTween(
        t, s, d, [](Transform& x) { return x.localScale(); }, [](Transform& x, Vec3 v) { x.setLocalScale(v); });
}

Tween scaleTo(Transform& t, float s, float d) { return scaleTo(t, Vec3{s, s, s}, d); }

Tween rotateTo(Transform& t, Quat q, float d) {
    return transformTween(
        t, q, d, [](Transform& x) { return x.rotation(); }, [](Transform& x, Quat v) { x.setRotation(v); });
}

// The angles become a quaternion first, so whole turns are lost: a goal of 360 degrees is the same
// orientation as 0. rotateBy keeps them.
Tween rotateTo(Transform& t, Vec3 e, float d) { return rotateTo(t, Quat::euler(e), d); }

Tween localRotateTo(Transform& t, Quat q, float d) {
    return transformTween(
        t, q, d, [](Transform& x) { return x.localRotation(); }, [](Transform& x, Quat v) { x.setLocalRotation(v); });
}

Tween localRotateTo(Transform& t, Vec3 e, float d) { return localRotateTo(t, Quat::euler(e), d); }

Tween rotateBy(Transform& t, Vec3 euler, float d, Space space) {
    TweenRunner* r = currentTweens();
    if (!r) return {};
    return r->add(std::make_unique<TurnDriver>(t, euler, space), d).setTarget(&t);
}

}  // namespace host
