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

// A box turned about y only, as a convex cast sees it: a core box rounded by a margin, so that its
// edges and corners are rounded by `margin` within its extents.
struct UprightBox {
    Vec3 centre;
    Vec3 axisX, axisZ;  // unit and level: the box's x and z axes
    Vec3 coreHalf;      // half extents less the margin
    float margin = 0;
};

struct BoxCast {
    enum Kind { Miss, Hit, Undecided } kind = Miss;
    CapsuleContact contact;  // Hit: the fraction, the box's normal towards the capsule, the point on the box
};

// The first contact while `moving` travels by `motion` towards `box`, found the way a conservative
// advancement convex cast finds it (steps of distance over closing speed until within a millimetre;
// none when it moves away, overshoots the motion or takes over 64 steps), with exact distances
// between the capsule's segment and the core box in place of an iterative distance search.
// Undecided where the segment comes within a centimetre of the core box, where a general method
// would switch to a penetration search.
BoxCast castUprightCapsuleAtBox(const UprightCapsule& moving, Vec3 motion, const UprightBox& box);

}  // namespace host
