/*
 * Works by projection: each distance function measures to the point that its projecting sibling
 * returns.
 */
#include "util/MathExtension.h"

#include <algorithm>

namespace Vantor {

using host::Vec3;

Vec3 MathExtension::closestPointOnLine(Vec3 pos, Vec3 p1, Vec3 p2) {
    float h = (p1.y + p2.y) / 2.0f;
    p1.y = p2.y = pos.y = h;
    return p1 + Vec3::project(pos - p1, p2 - p1);
}

float MathExtension::distanceToLine(Vec3 pos, Vec3 p1, Vec3 p2) {
    return Vec3::distance(pos, closestPointOnLine(pos, p1, p2));
}

Vec3 MathExtension::projectPointLine(Vec3 point, Vec3 start, Vec3 end) {
    Vec3 d = end - start;
    float length = d.magnitude();
    Vec3 direction = length > 1e-6f ? d / length : d;
    // With a unit direction, t is a distance from start, and the clamp keeps it on the segment. A
    // near-zero length leaves d undivided, which avoids dividing by zero.
    float t = std::clamp(Vec3::dot(point - start, direction), 0.0f, length);
    return start + direction * t;
}

float MathExtension::distanceToLinePart(Vec3 point, Vec3 start, Vec3 end) {
    return Vec3::distance(point, projectPointLine(point, start, end));
}

}  // namespace Vantor
