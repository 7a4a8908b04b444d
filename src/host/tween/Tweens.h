// Value tweens and delayed calls on the current world's TweenRunner. A setter-based tween knows no
// target: give it one with setTarget when the setter writes into an object that may be destroyed.
// Getter forms read the start value when the tween starts (after its delay). Without a current
// world these return an inert handle and nothing runs.
#pragma once

#include <functional>

#include "host/math/Math.h"
#include "host/tween/Tween.h"

namespace host {

class Object;
class TweenRunner;

// The runner of the current world, or null.
TweenRunner* currentTweens();

Tween tweenFloat(float from, float to, float duration, std::function<void(float)> setter);
Tween tweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween tweenVec2(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter);
Tween tweenVec2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);
Tween tweenVec3(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> setter);
Tween tweenVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
// Along the shortest path.
Tween tweenQuat(Quat from, Quat to, float duration, std::function<void(Quat)> setter);
Tween tweenQuat(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat to, float duration);
Tween tweenColor(Color from, Color to, float duration, std::function<void(Color)> setter);
Tween tweenColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);

// An alpha (a canvas group's, a colour's, a volume) from its current value to `alpha`.
Tween fadeTo(std::function<float()> getter, std::function<void(float)> setter, float alpha, float duration);

// Calls `fn` once `seconds` have passed, in real time by default, at a tween step: never within
// this call, even for 0 seconds. `fn` is the completion callback; kill() cancels the call.
Tween delayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = true);

// Kill without completing unless told; return how many were killed.
int killTweensOf(const Object* target, bool complete = false);
int killAllTweens(bool complete = false);

}  // namespace host
