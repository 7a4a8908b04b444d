// A half-line in world space: where a screen point looks into the scene.
#pragma once

#include "host/math/Math.h"

namespace host {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace host
