// Tween shortcuts for transforms. Each reads its start value when it starts (after its delay), has
// the transform as its target (killTweensOf(&transform) stops it; it ends quietly when the
// object is destroyed), and writes only what it animates: localMoveX leaves y and z free.
#pragma once

#include "host/math/Math.h"
#include "host/scene/Transform.h"
#include "host/tween/Tween.h"

namespace host {

Tween moveTo(Transform& t, Vec3 worldPosition, float duration);
Tween localMoveTo(Transform& t, Vec3 localPosition, float duration);
Tween localMoveX(Transform& t, float x, float duration);
Tween localMoveY(Transform& t, float y, float duration);
Tween localMoveZ(Transform& t, float z, float duration);
Tween scaleTo(Transform& t, Vec3 localScale, float duration);
Tween scaleTo(Transform& t, float uniformScale, float duration);
// To a rotation along the shortest path. Incremental loops turn by the same rotation again each
// cycle, in the world (rotateTo) or parent (localRotateTo) frame: a spin about the vertical keeps
// the object's tilt.
Tween rotateTo(Transform& t, Quat rotation, float duration);
Tween rotateTo(Transform& t, Vec3 eulerDegrees, float duration);
Tween localRotateTo(Transform& t, Quat localRotation, float duration);
Tween localRotateTo(Transform& t, Vec3 eulerDegrees, float duration);
// Turns the local rotation by `eulerDegrees` (any size: 360 is a full turn, not none), about the
// object's own axes (Space::Self) or the parent's (Space::World).
Tween rotateBy(Transform& t, Vec3 eulerDegrees, float duration, Space space = Space::Self);

}  // namespace host
