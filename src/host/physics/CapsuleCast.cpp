#include "host/physics/CapsuleCast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();

struct Interval {
    float lo = kNone, hi = -kNone;  // empty by default
};

// Times at which |rel + t * d| <= r (in the plane when `flat`).
Interval within(Vec3 rel, Vec3 d, float r, bool flat) {
    if (flat) rel.y = d.y = 0;
    float a = Vec3::dot(d, d), b = 2 * Vec3::dot(rel, d), c = Vec3::dot(rel, rel) - r * r;
    if (a < 1e-12f) return c <= 0 ? Interval{-kNone, kNone} : Interval{};
    float disc = b * b - 4 * a * c;
    if (disc < 0) return {};
    float s = std::sqrt(disc);
    return {(-b - s) / (2 * a), (-b + s) / (2 * a)};
}

// Times at which |y + t * dy| <= h.
Interval band(float y, float dy, float h) {
    if (std::fabs(dy) < 1e-9f) return std::fabs(y) <= h ? Interval{-kNone, kNone} : Interval{};
    float t0 = (-h - y) / dy, t1 = (h - y) / dy;
    return t0 < t1 ? Interval{t0, t1} : Interval{t1, t0};
}

// Earliest time of the interval within [0, 1].
float earliest(Interval i) {
    float lo = std::max(i.lo, 0.0f), hi = std::min(i.hi, 1.0f);
    return lo <= hi ? lo : kNone;
}

// Whether the axes come within `r` (plus a relative ten-thousandth) of each other in the plane
// during the motion. Every point of the capsules lies within their radius of their axis, so
// capsules whose axes stay further apart in the plane than the sum of the radii cannot meet; the
// margin keeps every case the exact test below could report, rounding included, for that test.
// Most neighbours a crowd's sweeps are cast against are ruled out here, without a square root.
bool axesComeWithin(Vec3 rel, Vec3 motion, float r) {
    const float a = motion.x * motion.x + motion.z * motion.z;
    const float t = a > 0 ? std::clamp(-(rel.x * motion.x + rel.z * motion.z) / a, 0.0f, 1.0f) : 0.0f;
    const float x = rel.x + t * motion.x, z = rel.z + t * motion.z;
    const float reach = r * 1.0001f + 1e-6f;
    return x * x + z * z <= reach * reach;
}

// Normal and point of the closest features when the centres are `rel` apart (moving minus still).
CapsuleContact contactAt(Vec3 rel, float h, const UprightCapsule& moving, const UprightCapsule& still) {
    CapsuleContact c;
    float axisY;
    if (std::fabs(rel.y) <= h) {
        c.normal = Vec3{rel.x, 0, rel.z}.normalized();
        // Middle of the overlap of the two axis segments.
        float lo = std::max(rel.y - moving.halfSegment, -still.halfSegment);
        float hi = std::min(rel.y + moving.halfSegment, still.halfSegment);
        axisY = 0.5f * (lo + hi);
    } else {
        float side = rel.y > 0 ? 1.0f : -1.0f;
        c.normal = (rel - Vec3{0, side * h, 0}).normalized();
        axisY = side * still.halfSegment;
    }
    if (c.normal.sqrMagnitude() == 0) c.normal = Vec3::up();  // coincident axes: any direction
    c.point = still.centre + Vec3{0, axisY, 0} + c.normal * still.radius;
    return c;
}

}  // namespace

std::optional<CapsuleContact> castUprightCapsule(const UprightCapsule& moving, Vec3 motion,
                                                 const UprightCapsule& still) {
    const float r = moving.radius + still.radius;
    const float h = moving.halfSegment + still.halfSegment;
    const Vec3 rel = moving.centre - still.centre;
    if (!axesComeWithin(rel, motion, r)) return std::nullopt;

    // The axis segments are parallel: side by side where their heights overlap, else cap to cap.
    Interval side = within(rel, motion, r, true);
    Interval heights = band(rel.y, motion.y, h);
    Interval sideByHeight{std::max(side.lo, heights.lo), std::min(side.hi, heights.hi)};
    float t = std::min({earliest(sideByHeight), earliest(within(rel - Vec3{0, h, 0}, motion, r, false)),
                        earliest(within(rel + Vec3{0, h, 0}, motion, r, false))});
    if (t == kNone) return std::nullopt;

    CapsuleContact c = contactAt(rel + motion * t, h, moving, still);
    c.fraction = t;
    if (Vec3::dot(c.normal, motion) >= 0) return std::nullopt;  // touching but not closing in
    return c;
}

}  // namespace host
