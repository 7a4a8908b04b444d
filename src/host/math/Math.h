// Vector, quaternion, colour and matrix types of the host, with the conventions the game relies on:
// left-handed, y up, z forward (a unit forward is (0,0,1)), angles in degrees at the API edge.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace host {

// Small value types for geometry and colour: arithmetic returns new values, and nothing here holds
// shared state. Near-zero input to normalized(), project() and the angle methods gives a neutral
// result (zero vector, identity or 0 degrees) instead of a division by zero, but the plain
// division operators make no such check, so their callers must know the divisor is not zero.
// Rotations build on each other: angleAxis makes one turn, euler multiplies three of them, and
// Quat's operator* applies the result to a vector, which needs unit length.
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Compared with a length in the normalized() methods but with a squared length in Vec3::project,
// where it stands for a length of about 0.003. Changing it moves those two cut-offs by different
// amounts.
inline constexpr float kEpsilon = 1e-5f;

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// t is held to 0..1, so the result cannot run past b: lerp(0, 10, 1.5) gives 10, where
// lerpUnclamped goes on to 15.
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Returns the target itself once it is within reach, so repeated calls settle on it exactly and do
// not swing around it: with maxDelta 3, going from 0 to 10 gives 3, 6, 9, 10. A negative maxDelta
// moves away from the target.
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    // A vector no longer than kEpsilon has no usable direction and gives (0,0), so callers must
    // not count on unit length.
    Vec2 normalized() const {
        float m = magnitude();
        return m > kEpsilon ? *this / m : Vec2{};
    }
    static float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    static Vec2 lerp(Vec2 a, Vec2 b, float t) {
        t = clamp01(t);
        return a + (b - a) * t;
    }
    // Keeps the direction and shortens only what is too long: (3,4) with maxLength 2 has length 5,
    // is scaled by 0.4 and becomes (1.2,1.6). The m > 0 test matters when maxLength is negative,
    // where a zero vector would otherwise divide by zero.
    static Vec2 clampMagnitude(Vec2 v, float maxLength) {
        float m = v.magnitude();
        return m > maxLength && m > 0 ? v * (maxLength / m) : v;
    }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // Exact comparison of each component, without tolerance: values reached by different
    // calculations may differ in the last bit, and a vector holding NaN is not even equal to
    // itself.
    constexpr bool operator==(const Vec3&) const = default;
    // There is no range check: every index other than 0 and 1 selects z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float m = magnitude();
        return m > kEpsilon ? *this / m : Vec3{};
    }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: cross(right, up) is (0,0,1), forward, and
    // cross(up, right) is back.
    static Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
    static Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static Vec3 lerp(Vec3 a, Vec3 b, float t) {
        t = clamp01(t);
        return a + (b - a) * t;
    }
    static Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float m = d.magnitude();
        // The zero test still counts when maxDelta is negative: without it, equal points would
        // reach the division by m below and give NaN.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vec3 clampMagnitude(Vec3 v, float maxLength) {
        float m = v.magnitude();
        return m > maxLength && m > 0 ? v * (maxLength / m) : v;
    }
    // Dividing by the squared length means onNormal need not be a unit vector: (3,4,0) on (2,0,0)
    // has dot 6 and s 4, so the factor is 1.5 and the result (3,0,0). A normal too short to give a
    // direction yields zero.
    static Vec3 project(Vec3 v, Vec3 onNormal) {
        float s = dot(onNormal, onNormal);
        return s < kEpsilon ? Vec3{} : onNormal * (dot(v, onNormal) / s);
    }
    // What is left of v after its part along the normal is taken out. With a near-zero normal
    // project() gives zero, so v comes back unchanged.
    static Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) { return v - project(v, planeNormal); }
    // Unsigned angle in degrees between two directions.
    static float angle(Vec3 from, Vec3 to) {
        // One square root of the product gives both lengths multiplied together, so neither input
        // has to be normalised.
        float d = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns
        // NaN; the clamp prevents that.
        return std::acos(std::clamp(dot(from, to) / d, -1.0f, 1.0f)) * kRad2Deg;
    }
    static Vec3 min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vec3 max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// Rotation as a unit quaternion. Euler angles are degrees applied in the order z, x, y
// (roll, then pitch, then yaw), the usual convention of y-up engines.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    constexpr bool operator==(const Quat&) const = default;

    // In a * b the right-hand rotation acts first, and swapping the two generally gives another
    // rotation. The product is not renormalised, so rounding error builds up over long chains
    // until normalized() is called.
    Quat operator*(Quat b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Two cross products replace two quaternion products; this holds only for a unit quaternion.
    // For 90 degrees about y, u is (0,0.707,0) and w 0.707: forward gives t = (1.414,0,0), t * w
    // adds (1,0,0), the last cross product adds (0,0,-1), and the result is right, (1,0,0).
    Vec3 operator*(Vec3 v) const {
        // v' = q v q^-1, expanded.
        Vec3 u{x, y, z};
        Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * w + Vec3::cross(u, t);
    }
    // Falls back to no rotation when the length is near zero or NaN, since the comparison is then
    // false.
    Quat normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        return m > kEpsilon ? Quat{x / m, y / m, z / m, w / m} : identity();
    }
    // Negating the vector part inverts a unit quaternion only; for other lengths the result would
    // also need dividing by the squared length.
    Quat inverse() const { return {-x, -y, -z, w}; }

    static float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // A quaternion holds half the angle, because it is applied to a vector from both sides. The
    // axis may have any length that normalized() accepts.
    static Quat angleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.normalized();
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // The rightmost factor acts first, so the order of this product is the Euler convention
    // itself. With x and y both 90, forward is pitched to down and the yaw leaves it there; the
    // reverse order would yaw it to right, where the pitch has no effect.
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) * angleAxis(zDeg, Vec3::forward());
    }
    static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
    // Euler degrees in 0..360, inverse of euler().
    Vec3 eulerAngles() const;
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat fromToRotation(Vec3 from, Vec3 to);
    static Quat slerp(Quat a, Quat b, float t);
    static Quat slerpUnclamped(Quat a, Quat b, float t);
    static Quat lerp(Quat a, Quat b, float t);
    static Quat rotateTowards(Quat from, Quat to, float maxDegrees);
    static float angle(Quat a, Quat b) {
        // q and -q are the same rotation, so the sign of the dot product is dropped to measure the
        // shorter way round. The cap at 1 keeps rounding from giving acos an invalid argument.
        float d = std::min(std::fabs(dot(a, b)), 1.0f);
        // acos gives half the angle, hence the doubling. It is imprecise close to 1, so
        // differences below roughly 0.16 degrees read as exactly 0.
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
    }
};

// Defaults to opaque white. The arithmetic does not clamp, so channels may leave 0..1 until the
// caller limits them.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Alpha is scaled along with the colour: opaque white times 0.5 is half-transparent grey, not
    // opaque grey.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static Color lerp(Color x, Color y, float t) {
        t = clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
};

// Column-major 4x4 matrix (m[column][row]), as OpenGL expects it.
struct Mat4 {
    // Each inner brace is a column, not a row. The default is the identity, which is why
    // identity() can return an empty initialiser.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Mat4 identity() { return {}; }
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    static Mat4 perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at `eye` with rotation `rot` (looking along rot * forward).
    static Mat4 view(Vec3 eye, Quat rot);
    Mat4 operator*(const Mat4& o) const;
    Vec3 multiplyPoint(Vec3 p) const;
    Vec3 multiplyVector(Vec3 v) const;
    Mat4 inverse() const;
};

}  // namespace host
