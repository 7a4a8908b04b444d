// Procedural motion of a character's body, in place of authored clips: a walk cycle (a bounce at
// each step, a side-to-side roll and a forward pitch, and the swing of the limbs) that blends in
// and out, and a squash-and-stretch pulse for pops and jumps. A pure function of the time steps it
// is given.
#pragma once

#include <boost/describe.hpp>

#include "host/math/Math.h"

namespace host {

struct CharacterMotionSettings {
    float stepsPerSecond = 4.0f;  // footfalls per second at animation speed 1
    float bobHeight = 0.05f;      // units the body rises at the middle of each step
    float rollDegrees = 6.0f;     // sway to each side, alternating with the steps
    float pitchDegrees = 4.0f;    // forward lean at the middle of each step
    float blendTime = 0.15f;      // seconds to blend fully into or out of the walk
    float popAmount = 0.3f;       // peak stretch of the pulse: 0.3 is 30 % taller and 15 % thinner
    float popDuration = 0.3f;     // seconds
};
BOOST_DESCRIBE_STRUCT(CharacterMotionSettings, (),
                      (stepsPerSecond, bobHeight, rollDegrees, pitchDegrees, blendTime, popAmount, popDuration))

class CharacterMotion {
public:
    // Advances by `dt` seconds of animation time (game time times the animator's speed).
    void advance(const CharacterMotionSettings& s, float dt, bool walking);
    // Starts a squash-and-stretch pulse (restarts one that is running).
    void pop();

    // No walk weight left and no pulse running: the offsets are exactly the identity.
    bool atRest() const { return _weight <= 0.0f && !_popping; }
    // 0 standing, 1 walking fully; eased, so the body starts and stops without a jolt.
    float walkWeight() const;

    Vec3 positionOffset(const CharacterMotionSettings& s) const;
    Quat rotationOffset(const CharacterMotionSettings& s) const;
    // Both at once, from one sine of the walk phase.
    void bodyOffsets(const CharacterMotionSettings& s, Vec3& position, Quat& rotation) const;
    // Multiplies the rest scale.
    Vec3 scaleFactor(const CharacterMotionSettings& s) const;
    // A limb's swing, -1..1 scaled by the walk weight: cos of the walk phase times `frequency`,
    // shifted by `phaseCycles` (0.5 is the opposite limb). One cycle is two steps; at a swing of
    // 0 the legs pass each other, which is when the body is highest.
    float swing(float phaseCycles, float frequency = 1.0f) const;
    // Shifts the whole cycle by this fraction of a cycle (characters walking side by side step
    // apart); 0 by default.
    void setCycleOffset(float cycles) { _cycleOffset = cycles; }
    float cycleOffset() const { return _cycleOffset; }

private:
    float _weight = 0.0f;  // linear blend, 0..1
    float phase() const;   // _phase shifted by the cycle offset
    float _phase = 0.0f;   // radians; one step is half a turn
    float _cycleOffset = 0.0f;
    float _popTime = 0.0f;
    bool _popping = false;
};

}  // namespace host
