// MathExtension: point-to-line geometry on 3-vectors.
#pragma once

#include "host/math/Math.h"

namespace Vantor {

class MathExtension {
public:
    // The closest point of the infinite line p1-p2 to `pos`, worked out in the horizontal plane at
    // the line's mean height h: the result has y = h.
    static host::Vec3 closestPointOnLine(host::Vec3 pos, host::Vec3 lineP1, host::Vec3 lineP2);
    // 3-D distance from `pos` (at its own height) to closestPointOnLine.
    static float distanceToLine(host::Vec3 pos, host::Vec3 lineP1, host::Vec3 lineP2);
    // Distance from `point` to the segment start-end (projectPointLine).
    static float distanceToLinePart(host::Vec3 point, host::Vec3 lineStart, host::Vec3 lineEnd);
    // The point of the segment start-end nearest to `point`; start when the segment is a point.
    static host::Vec3 projectPointLine(host::Vec3 point, host::Vec3 lineStart, host::Vec3 lineEnd);
};

}  // namespace Vantor
