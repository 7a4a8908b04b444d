#include "host/animation/CharacterMotion.h"

#include <cmath>

namespace host {

void CharacterMotion::advance(const CharacterMotionSettings& s, float dt, bool walking) {
    if (dt <= 0.0f) return;
    float rate = s.blendTime > 0.0f ? dt / s.blendTime : 1.0f;
    _weight = walking ? std::min(_weight + rate, 1.0f) : std::max(_weight - rate, 0.0f);
    if (_weight > 0.0f) {
        _phase = std::fmod(_phase + dt * s.stepsPerSecond * kPi, 2.0f * kPi);
    } else {
        _phase = 0.0f;  // the next walk starts from the standing pose
    }
    if (_popping) {
        _popTime += dt;
        if (_popTime >= s.popDuration) _popping = false;
    }
}

void CharacterMotion::pop() {
    _popping = true;
    _popTime = 0.0f;
}

float CharacterMotion::walkWeight() const {
    float w = clamp01(_weight);
    return w * w * (3.0f - 2.0f * w);
}

float CharacterMotion::phase() const { return _phase + 2.0f * kPi * _cycleOffset; }

namespace {

// Quat::angleAxis about an axis of unit length, which normalising would leave as it is.
Quat aboutUnitAxis(float degrees, Vec3 n) {
    const float h = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// Quat::euler(xDeg, 0, zDeg) to the bit: the same products, less the yaw's sine and cosine (those
// of 0 are exactly 0 and 1) and the normalising of the unit axes.
Quat pitchThenRoll(float xDeg, float zDeg) {
    const Vec3 up = Vec3::up();
    const Quat yaw{up.x * 0.0f, up.y * 0.0f, up.z * 0.0f, 1.0f};
    return yaw * aboutUnitAxis(xDeg, Vec3::right()) * aboutUnitAxis(zDeg, Vec3::forward());
}

}  // namespace

Vec3 CharacterMotion::positionOffset(const CharacterMotionSettings& s) const {
    return {0.0f, s.bobHeight * std::fabs(std::sin(phase())) * walkWeight(), 0.0f};
}

Quat CharacterMotion::rotationOffset(const CharacterMotionSettings& s) const {
    float w = walkWeight();
    if (w <= 0.0f) return Quat::identity();
    float step = std::sin(phase());
    return pitchThenRoll(s.pitchDegrees * std::fabs(step) * w, s.rollDegrees * step * w);
}

void CharacterMotion::bodyOffsets(const CharacterMotionSettings& s, Vec3& position, Quat& rotation) const {
    const float w = walkWeight();
    const float step = std::sin(phase());
    position = {0.0f, s.bobHeight * std::fabs(step) * w, 0.0f};
    rotation =
        w <= 0.0f ? Quat::identity() : pitchThenRoll(s.pitchDegrees * std::fabs(step) * w, s.rollDegrees * step * w);
}

float CharacterMotion::swing(float phaseCycles, float frequency) const {
    float w = walkWeight();
    if (w <= 0.0f) return 0.0f;
    return std::cos(frequency * phase() + 2.0f * kPi * phaseCycles) * w;
}

Vec3 CharacterMotion::scaleFactor(const CharacterMotionSettings& s) const {
    if (!_popping || s.popDuration <= 0.0f) return Vec3::one();
    // Stretch, then a smaller squash, dying out at the end of the pulse.
    float p = _popTime / s.popDuration;
    float k = s.popAmount * std::sin(2.0f * kPi * p) * (1.0f - p);
    return {1.0f - 0.5f * k, 1.0f + k, 1.0f - 0.5f * k};
}

}  // namespace host
