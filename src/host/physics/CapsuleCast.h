// Exact time of impact between two upright capsules (axes along y), one moving in a straight line:
// the characters' sweeps against each other, which a general convex cast handles many times slower.
#pragma once

#include <optional>

#include "host/math/Math.h"

namespace host {

struct UprightCapsule {
    Vec3 centre;
    float radius = 0.5f;
    float halfSegment = 0.5f;  // half the distance between the centres of the two caps
};

struct CapsuleContact {
    float fraction = 0;  // of the motion, 0..1
    Vec3 normal;         // unit, from the still capsule towards the moving one
    Vec3 point;          // on the still capsule's surface
};

// First contact while `moving` travels by `motion` past `still`. Capsules that already touch give
// fraction 0 when the motion brings them closer, and no contact when it does not.
std::optional<CapsuleContact> castUprightCapsule(const UprightCapsule& moving, Vec3 motion,
                                                 const UprightCapsule& still);

}  // namespace host
