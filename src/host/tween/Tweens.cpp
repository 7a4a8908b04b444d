/*
 * Builds value tweens and delayed calls and hands them to the current world's runner. The typed
 * functions go through two templates: fixedStart puts the given start value into a LerpDriver,
 * while readStart gives it a getter that it calls when the tween begins. The runner takes the
 * driver and returns the handle, which the caller can configure before the first step. No target
 * is set here, so killTweensOf finds these tweens only after a setTarget.
 */
#include "host/tween/Tweens.h"

#include <memory>

#include "host/scene/World.h"
#include "host/tween/TweenRunner.h"

namespace host {

TweenRunner* currentTweens() {
    World* w = World::current();
    return w ? &w->tweens() : nullptr;
}

namespace {
template <class T> Tween fixedStart(T from, T to, float duration, std::function<void(T)> setter) {
    TweenRunner* r = currentTweens();
    // Calling an empty std::function throws, so a missing setter gives an inert handle instead of
    // a tween that fails at its first write.
    if (!r || !setter) return {};
    return r->add(std::make_unique<LerpDriver<T>>(from, to, std::move(setter)), duration);
}

template <class T> Tween readStart(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
    TweenRunner* r = currentTweens();
    // The getter is checked as well, because LerpDriver treats an empty one as a fixed start and
    // would begin from a default value.
    if (!r || !setter || !getter) return {};
    return r->add(std::make_unique<LerpDriver<T>>(std::move(getter), to, std::move(setter)), duration);
}
}  // namespace

// From 2 to 6, the setter gets 4 at eased progress 0.5 and exactly 6 at completion.
Tween tweenFloat(float from, float to, float duration, std::function<void(float)> setter) {
    return fixedStart(from, to, duration, std::move(setter));
}
Tween tweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return readStart(std::move(getter), std::move(setter), to, duration);
}
Tween tweenVec2(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter) {
    return fixedStart(from, to, duration, std::move(setter));
}
Tween tweenVec2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
    return readStart(std::move(getter), std::move(setter), to, duration);
}
Tween tweenVec3(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> setter) {
    return fixedStart(from, to, duration, std::move(setter));
}
Tween tweenVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
    return readStart(std::move(getter), std::move(setter), to, duration);
}
Tween tweenQuat(Quat from, Quat to, float duration, std::function<void(Quat)> setter) {
    return fixedStart(from, to, duration, std::move(setter));
}
Tween tweenQuat(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat to, float duration) {
    return readStart(std::move(getter), std::move(setter), to, duration);
}
Tween tweenColor(Color from, Color to, float duration, std::function<void(Color)> setter) {
    return fixedStart(from, to, duration, std::move(setter));
}
Tween tweenColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return readStart(std::move(getter), std::move(setter), to, duration);
}

// Values are not clamped to [0, 1]: an ease that overshoots passes them on to the setter as they
// are.
Tween fadeTo(std::function<float()> getter, std::function<void(float)> setter, float alpha, float duration) {
    return readStart(std::move(getter), std::move(setter), alpha, duration);
}

Tween delayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) {
    TweenRunner* r = currentTweens();
    if (!r) return {};
    // The seconds become the duration, not the delay, so a setDelay on the returned handle adds to
    // them: 2 seconds with a delay of 1 calls after 3.
    Tween t = r->add(nullptr, seconds);
    t.onComplete(std::move(fn)).setIgnoreTimeScale(ignoreTimeScale);
    return t;
}

int killTweensOf(const Object* target, bool complete) {
    TweenRunner* r = currentTweens();
    return r ? r->killTweensOf(target, complete) : 0;
}

int killAllTweens(bool complete) {
    TweenRunner* r = currentTweens();
    return r ? r->killAll(complete) : 0;
}

}  // namespace host
