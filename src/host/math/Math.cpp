/*
 * Converts between quaternions, Euler angles, directions and 4x4 matrices, and builds the
 * projection and view matrices. Mat4 is indexed m[column][row], so a translation sits in m[3],
 * while the helper Rot3 is indexed [row][column]. Rotations become matrices through Rot3, which
 * needs a unit quaternion, and axes become quaternions through fromBasis(). The blends first bring
 * both quaternions to the same sign and normalize the result.
 */
#include "host/math/Math.h"

namespace host {

namespace {
// Rotation matrix element (row r, column c) of a unit quaternion.
struct Rot3 {
    float m[3][3];
    // These formulas hold only for a unit quaternion, so both callers normalize first.
    explicit Rot3(Quat q) {
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        m[0][0] = 1 - 2 * (yy + zz);
        m[0][1] = 2 * (xy - wz);
        m[0][2] = 2 * (xz + wy);
        m[1][0] = 2 * (xy + wz);
        m[1][1] = 1 - 2 * (xx + zz);
        m[1][2] = 2 * (yz - wx);
        m[2][0] = 2 * (xz - wy);
        m[2][1] = 2 * (yz + wx);
        m[2][2] = 1 - 2 * (xx + yy);
    }
};

float wrap360(float deg) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 on the next line.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative angle rounds to 360 itself; this turns such noise into 0 and
    // keeps the result below 360.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

// The axes must be of unit length and perpendicular to each other.
Quat fromBasis(Vec3 x, Vec3 y, Vec3 z) {
    // Columns are the rotated axes; standard matrix-to-quaternion conversion.
    float m00 = x.x, m01 = y.x, m02 = z.x;
    float m10 = x.y, m11 = y.y, m12 = z.y;
    float m20 = x.z, m21 = y.z, m22 = z.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by a component that is not close to zero. A half turn about y has the
    // diagonal -1, 1, -1 and so a trace of -1; dividing by w = 0 would fail, but the m11 branch
    // gets s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}
}  // namespace

Vec3 Quat::eulerAngles() const {
    Rot3 r(normalized());
    // Rounding can push the element just past 1, where asin returns NaN.
    float sx = std::clamp(-r.m[1][2], -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Within about 0.8 degrees of straight up or down, the arguments of both atan2 calls shrink
    // towards zero and yaw and roll can no longer be told apart.
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(r.m[0][2], r.m[2][2]);
        ez = std::atan2(r.m[1][0], r.m[1][1]);
    } else {  // gimbal lock: fold roll into yaw
        ey = std::atan2(-r.m[2][0], r.m[0][0]);
        ez = 0.0f;
    }
    // Angles come back in 0..360, so a pitch of -30 reads as 330.
    return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 z = forward.normalized();
    if (z.sqrMagnitude() < kEpsilon) return identity();
    Vec3 x = Vec3::cross(up, z);
    if (x.sqrMagnitude() < kEpsilon) {
        // forward parallel to up: pick any perpendicular right axis
        x = Vec3::cross(std::fabs(z.y) < 0.9f ? Vec3::up() : Vec3::right(), z);
    }
    // The cross product is shorter than 1 unless up is perpendicular to forward.
    x = x.normalized();
    // Up is rebuilt from the other two axes, so the `up` passed in only settles the roll. It needs
    // no normalizing, as z and x are perpendicular units.
    Vec3 y = Vec3::cross(z, x);
    return fromBasis(x, y, z);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = Vec3::dot(a, b);
    if (d > 1.0f - 1e-6f) return identity();
    // For opposite directions the cross product and 1 + d both vanish, so the general formula has
    // no axis. Any axis perpendicular to `a` gives the half turn; the second try covers an `a`
    // that lies along right.
    if (d < -1.0f + 1e-6f) {
        Vec3 axis = Vec3::cross(Vec3::right(), a);
        if (axis.sqrMagnitude() < kEpsilon) axis = Vec3::cross(Vec3::up(), a);
        return angleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::cross(a, b);
    // Normalizing this gives the half angle directly: at 90 degrees the vector part has length 1
    // and w is 1, which become 0.71 each, the sine and cosine of 45.
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::slerpUnclamped(Quat a, Quat b, float t) {
    float d = dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Below about 1.8 degrees between the quaternions sin(theta) nears zero, so a straight blend
    // replaces the division.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    // With theta at 90 degrees and t = 1/3 the weights are 0.87 and 0.5. A t outside 0..1 carries
    // on along the same arc.
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

Quat Quat::lerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    // Follows the same short arc as slerp(), but its turning speed varies along the way.
    if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees) {
    float ang = angle(from, to);
    // Avoids dividing by a zero angle.
    if (ang == 0.0f) return to;
    // 90 degrees apart with a limit of 30 gives t = 1/3. The minimum prevents overshooting `to`; a
    // negative limit gives a negative t and turns away from it.
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / ang));
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    Rot3 r(q.normalized());
    Mat4 o;
    for (int c = 0; c < 3; ++c) {
        // Scaling whole columns means that the scale applies along the object's own axes, before
        // the rotation.
        float sc = c == 0 ? s.x : (c == 1 ? s.y : s.z);
        for (int row = 0; row < 3; ++row) o.m[c][row] = r.m[row][c] * sc;
        o.m[c][3] = 0;
    }
    o.m[3][0] = t.x;
    o.m[3][1] = t.y;
    o.m[3][2] = t.z;
    o.m[3][3] = 1;
    return o;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    Mat4 o;
    o.m[0][0] = t / aspect;
    o.m[1][1] = t;
    o.m[2][2] = (f + n) / (n - f);
    // Sets w to -z, so the later divide shrinks what is farther away. Together with the two depth
    // terms, z = -n lands on -1 and z = -f on 1.
    o.m[2][3] = -1;
    o.m[3][2] = 2 * f * n / (n - f);
    // The bottom corner must be 0, or w would no longer be exactly -z.
    o.m[3][3] = 0;
    return o;
}

// Maps the box to -1..1 on each axis: x = l gives -1 and x = r gives 1. Opposite sides must
// differ, as their distance is the divisor.
Mat4 Mat4::orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.m[0][0] = 2 / (r - l);
    o.m[1][1] = 2 / (t - b);
    o.m[2][2] = -2 / (f - n);
    o.m[3][0] = -(r + l) / (r - l);
    o.m[3][1] = -(t + b) / (t - b);
    o.m[3][2] = -(f + n) / (f - n);
    return o;
}

Mat4 Mat4::view(Vec3 eye, Quat rot) {
    // World to camera space, then flip z: the camera looks along +z in the world's left-handed
    // convention, while GL clip space expects it to look along -z.
    Mat4 inv = trs(eye, rot, Vec3::one()).inverse();
    // Needs a default Mat4 to be the identity, since only one entry is changed: a point 5 ahead of
    // the camera goes from z = 5 to z = -5.
    Mat4 flip;
    flip.m[2][2] = -1;
    return flip * inv;
}

// The right-hand matrix applies to a point first.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vec3 Mat4::multiplyPoint(Vec3 p) const {
    float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
    float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
    float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
    float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    // w is 1 for plain transforms, so the divide is skipped; at w = 0 the coordinates are returned
    // undivided.
    if (w != 0.0f && w != 1.0f) {
        x /= w;
        y /= w;
        z /= w;
    }
    return {x, y, z};
}

// Leaves out the translation column and the divide by w, as suits directions.
Vec3 Mat4::multiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::inverse() const {
    // Reads the matrix as a flat array, a[4 * column + row]. The result is written back in the
    // same layout, so the cofactor formulas work without transposing.
    const float* a = &m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A matrix that cannot be inverted yields a default Mat4, not an error. The limit is absolute:
    // a uniform scale of 0.00005 has a determinant of about 1.25e-13 and already counts as
    // singular.
    if (std::fabs(det) < 1e-12f) return r;
    float* o = &r.m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] / det;
    return r;
}

}  // namespace host
