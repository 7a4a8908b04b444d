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

// Times at which |rel + t * d| <= r (in the plane when `flat`), given a = d . d there and rr = r * r:
// the three calls of a cast share them.
Interval within(Vec3 rel, Vec3 d, float a, float rr, bool flat) {
    if (flat) rel.y = d.y = 0;
    float b = 2 * Vec3::dot(rel, d), c = Vec3::dot(rel, rel) - rr;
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
    const Vec3 level{motion.x, 0, motion.z};
    const float rr = r * r, a = Vec3::dot(motion, motion);
    Interval side = within(rel, motion, Vec3::dot(level, level), rr, true);
    Interval heights = band(rel.y, motion.y, h);
    Interval sideByHeight{std::max(side.lo, heights.lo), std::min(side.hi, heights.hi)};
    float t = std::min({earliest(sideByHeight), earliest(within(rel - Vec3{0, h, 0}, motion, a, rr, false)),
                        earliest(within(rel + Vec3{0, h, 0}, motion, a, rr, false))});
    if (t == kNone) return std::nullopt;

    CapsuleContact c = contactAt(rel + motion * t, h, moving, still);
    c.fraction = t;
    if (Vec3::dot(c.normal, motion) >= 0) return std::nullopt;  // touching but not closing in
    return c;
}

namespace {

struct BoxDistance {
    float distance;  // between the surfaces
    float core;      // between the segment and the core box
    Vec3 normal;     // from the box towards the segment
    Vec3 point;      // on the box's rounded surface
};

// The box is the product of a rectangle across and a height range, the segment the product of a
// point and a height range, so their distance is that of the two across and the two heights.
BoxDistance boxDistance(Vec3 centre, const UprightCapsule& capsule, const UprightBox& box) {
    const Vec3 d = centre - box.centre;
    const float u = d.x * box.axisX.x + d.z * box.axisX.z, w = d.x * box.axisZ.x + d.z * box.axisZ.z;
    const float cu = std::clamp(u, -box.coreHalf.x, box.coreHalf.x);
    const float cw = std::clamp(w, -box.coreHalf.z, box.coreHalf.z);
    const float low = d.y - capsule.halfSegment, high = d.y + capsule.halfSegment, top = box.coreHalf.y;
    float onSegment, onBox;
    if (low > top) {
        onSegment = low;
        onBox = top;
    } else if (high < -top) {
        onSegment = high;
        onBox = -top;
    } else {
        onSegment = onBox = 0.5f * (std::max(low, -top) + std::min(high, top));
    }
    const Vec3 apart = box.axisX * (u - cu) + box.axisZ * (w - cw) + Vec3{0, onSegment - onBox, 0};
    BoxDistance out;
    out.core = apart.magnitude();
    out.normal = out.core > 0 ? apart / out.core : Vec3::up();
    out.point = box.centre + box.axisX * cu + box.axisZ * cw + Vec3{0, onBox, 0} + out.normal * box.margin;
    out.distance = out.core - capsule.radius - box.margin;
    return out;
}

constexpr float kCastTolerance = 0.001f;  // metres: close enough to count as contact
constexpr float kCoreClearance = 0.01f;   // metres between segment and core box below which it is undecided
constexpr int kMaxCastSteps = 64;
constexpr float kTinySpeed = 1.1920929e-7f;  // closing speeds up to this count as moving away

}  // namespace

BoxCast castUprightCapsuleAtBox(const UprightCapsule& moving, Vec3 motion, const UprightBox& box) {
    BoxCast out;
    if (motion.magnitude() == 0) return out;
    // Closing speed along the normal, per unit of the motion: the box stands still.
    BoxDistance at = boxDistance(moving.centre, moving, box);
    if (at.core < kCoreClearance) {
        out.kind = BoxCast::Undecided;
        return out;
    }
    if (-Vec3::dot(motion, at.normal) <= kTinySpeed) return out;
    float lambda = 0, last = 0;
    for (int step = 0; at.distance > kCastTolerance; ++step) {
        const float closing = -Vec3::dot(motion, at.normal);
        if (closing <= kTinySpeed) return out;
        lambda += at.distance / closing;
        if (lambda > 1 || lambda < 0 || lambda <= last) return out;
        last = lambda;
        at = boxDistance(moving.centre + motion * lambda, moving, box);
        if (at.core < kCoreClearance) {
            out.kind = BoxCast::Undecided;
            return out;
        }
        if (step + 1 > kMaxCastSteps) return out;
    }
    out.kind = BoxCast::Hit;
    out.contact = {lambda, at.normal, at.point};
    return out;
}

}  // namespace host
