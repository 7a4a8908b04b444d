#include "host/physics/CapsuleGap.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Squared distance between the segments p0-p1 and q0-q1 (closest points by clamped parameters).
float segmentSegmentDistance2(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1) {
    const Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = Vec3::dot(d1, d1), e = Vec3::dot(d2, d2), f = Vec3::dot(d2, r);
    float s = 0, t = 0;
    if (a <= 1e-12f && e <= 1e-12f) return Vec3::dot(r, r);
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vec3::dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vec3::dot(d1, d2), denom = a * e - b * b;
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return (p0 + d1 * s - (q0 + d2 * t)).sqrMagnitude();
}

// Rounding in the products above, in metres per metre of the sizes involved.
constexpr float kRelativeSlack = 1e-5f;

}  // namespace

float capsuleGapToBox(const UprightCapsule& capsule, const OrientedBox& box) {
    // The segment's ends in the box's frame; the box of those ends holds the segment, so its
    // distance to the box is no more than the segment's.
    const Vec3 up{0, capsule.halfSegment, 0};
    const Vec3 ends[2] = {capsule.centre - up - box.centre, capsule.centre + up - box.centre};
    float gap2 = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float a = Vec3::dot(ends[0], box.axes[axis]), b = Vec3::dot(ends[1], box.axes[axis]);
        const float lo = std::min(a, b), hi = std::max(a, b);
        const float half = axis == 0 ? box.halfExtents.x : axis == 1 ? box.halfExtents.y : box.halfExtents.z;
        const float outside = std::max({lo - half, -half - hi, 0.0f});
        gap2 += outside * outside;
    }
    const float scale = (ends[0].magnitude() + box.halfExtents.magnitude() + capsule.halfSegment + capsule.radius);
    return std::sqrt(gap2) - capsule.radius - kRelativeSlack * scale;
}

float capsuleGapToSphere(const UprightCapsule& capsule, Vec3 centre, float radius) {
    const Vec3 rel = centre - capsule.centre;
    const float along = std::clamp(rel.y, -capsule.halfSegment, capsule.halfSegment);
    const Vec3 nearest{rel.x, rel.y - along, rel.z};
    const float scale = rel.magnitude() + capsule.halfSegment + capsule.radius + radius;
    return nearest.magnitude() - capsule.radius - radius - kRelativeSlack * scale;
}

float capsuleGapToCapsule(const UprightCapsule& capsule, Vec3 centre, Vec3 axis, float radius, float halfSegment) {
    const Vec3 up{0, capsule.halfSegment, 0};
    const float d2 = segmentSegmentDistance2(capsule.centre - up, capsule.centre + up, centre - axis * halfSegment,
                                             centre + axis * halfSegment);
    const float scale =
        (centre - capsule.centre).magnitude() + capsule.halfSegment + capsule.radius + halfSegment + radius;
    return std::sqrt(d2) - capsule.radius - radius - kRelativeSlack * scale;
}

bool capsulesClearlyApart(const UprightCapsule& capsule, Vec3 centre, Vec3 axis, float radius, float halfSegment,
                          float gap) {
    const Vec3 d = centre - capsule.centre;
    // Seen from above, the upright segment is a point and the other lies within halfSegment times
    // the length of its axis across of its centre; |x| + |z| bounds that length from above. The
    // reach has a millimetre and twice capsuleGapToCapsule's slack on top.
    const float across = halfSegment * (std::fabs(axis.x) + std::fabs(axis.z));
    const float size =
        std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z) + capsule.halfSegment + capsule.radius + halfSegment + radius;
    const float reach = capsule.radius + radius + across + gap + 1e-3f + 2 * kRelativeSlack * size;
    return d.x * d.x + d.z * d.z > reach * reach;
}

}  // namespace host
