// The goal of a level: chicks that walk into its trigger volume are switched off, parented to the
// gate and stacked in rings around its origin (one at the centre, then rings of 4, 8, 16 ...
// places, each `_radiusIncreaseSize` further out); its label shows delivered/target. Reaching the
// target sends, in one frame: "FINISH_PARTICLE", "SET_MOVE_STATE_GUARD" (false),
// "DISABLE_PLAYER_CONTROLLER", "LEVEL_COMPLETED" (the gate). The gate keeps no memory of having
// completed: a later delivery sends them again. A target of 0 completes before the first frame.
#pragma once

#include <boost/describe.hpp>

#include "host/core/Object.h"
#include "host/math/Math.h"
#include "host/scene/Behaviour.h"

namespace host {
class Material;
class MeshRenderer;
class TextMesh;
}  // namespace host

class ExitGate : public host::Behaviour {
public:
    int targetEggCount() const { return _targetEggCount; }
    void setTargetEggCount(int target) { _targetEggCount = target; }
    int currentEggCount() const { return _currentEggCount; }
    // Ring being filled: its number of places, the places taken, its radius (gate-local units).
    int initTarget() const { return _initTarget; }
    int tempCollected() const { return _tempCollected; }
    float initRadius() const { return _initRadius; }
    // Phase of the marker's scroll, in degrees.
    float initialAngle() const { return _initialAngle; }
    host::TextMesh* chickCountText() const;
    host::MeshRenderer* objectiveRenderer() const;

protected:
    void start() override;
    void update() override;
    void onTriggerEnter(host::Collider& other) override;

private:
    void onInitialize();
    void checkEggCount();
    void stackChickens(host::Transform& chick);
    void objectiveAnimation();

    // Editor fields.
    int _targetEggCount = 3;
    host::Ref<host::Material> _material;  // kept for the editor; nothing reads it
    host::Ref<host::MeshRenderer> _objectiveRenderer;
    float _initialAngle = 180.0f;      // degrees
    float _angleIncreaseSize = 90.0f;  // degrees per second
    float _initRadius = 0.8f;
    float _radiusIncreaseSize = 0.6f;
    host::Ref<host::TextMesh> _chickCountText;

    // Run-time state.
    int _currentEggCount = 0;
    int _initTarget = 1;
    int _tempCollected = 0;

    BOOST_DESCRIBE_CLASS(ExitGate, (), (), (),
                         (_targetEggCount, _material, _objectiveRenderer, _initialAngle, _angleIncreaseSize,
                          _initRadius, _radiusIncreaseSize, _chickCountText))
};
