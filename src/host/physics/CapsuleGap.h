// Lower bounds on how far an upright capsule is from a box, a sphere or another capsule. The
// character code asks Bullet's narrow phase (GJK, a fresh manifold per call) whether a capsule
// touches a collider; a pair whose bound already exceeds the distance asked about cannot report a
// point there, so the pair test is skipped. Bounds may be low, never high.
#pragma once

#include "host/math/Math.h"
#include "host/physics/CapsuleCast.h"

namespace host {

// A box in world space: its centre, its three unit axes and its half extents along them.
struct OrientedBox {
    Vec3 centre;
    Vec3 axes[3];
    Vec3 halfExtents;
};

// Distance between the surfaces (metres); zero or less when they may touch or overlap.
float capsuleGapToBox(const UprightCapsule& capsule, const OrientedBox& box);
float capsuleGapToSphere(const UprightCapsule& capsule, Vec3 centre, float radius);
// `axis` is the unit direction of the other capsule's segment.
float capsuleGapToCapsule(const UprightCapsule& capsule, Vec3 centre, Vec3 axis, float radius, float halfSegment);

// Whether the two capsules (as for capsuleGapToCapsule) are, seen from above, so far apart that
// capsuleGapToCapsule is sure to exceed `gap` too: a test without square roots for the neighbours
// of a crowd, of which most are. False says nothing.
bool capsulesClearlyApart(const UprightCapsule& capsule, Vec3 centre, Vec3 axis, float radius, float halfSegment,
                          float gap);

}  // namespace host
