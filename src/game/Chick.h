// Chick: a hatched egg that follows the player. It pops up with a small scale animation when it
// appears, then every frame walks straight at the player (horizontally), sprinting once it has
// fallen `_runDistance` behind and standing still within `_stopDistance`, always turning towards
// the player. Chicks follow the player directly, never each other; crowding is left to their
// colliders. The exit gate switches a delivered chick off for good with _disableChick().
#pragma once

#include <boost/describe.hpp>

#include "game/BaseHuman.h"
#include "util/AnimatorComponent.h"

namespace host {
class AnimatorController;
}

class Chick : public BaseHuman {
public:
    host::Transform* playerTransform() const { return _playerTransform.get(); }
    void setPlayerTransform(host::Transform* player) { _playerTransform = player; }
    bool canMove() const { return _canMove; }

    // Stops following for good and removes the chick's capsule collider, rigid body and character
    // controller: disabled at once, destroyed at the end of the frame. The scene object, its tag and
    // its animator (with its last "isWalking") stay.
    void _disableChick() { disableChick(); }

protected:
    void onInitialize() override;
    void move() override;

    void start() override { onInitialize(); }
    void update() override {
        if (_canMove) move();
    }

private:
    void spawnAnimation();
    void disableChick();

    host::Ref<host::AnimatorController> _animator;
    host::Ref<Vantor::AnimatorComponent> _animatorComponent;  // optional: walks go through it
    host::Ref<host::Transform> _playerTransform;
    float _stopDistance = 1.0f;   // units, horizontal
    float _sprintSpeed = 5.0f;    // units per second, from _runDistance on
    float _walkSpeed = 3.0f;      // units per second, closer than _runDistance
    float _runDistance = 3.0f;    // units, horizontal
    float _animEndValue = 1.3f;   // uniform scale at the top of the pop-up
    float _animDuration = 0.15f;  // seconds, each half of the pop-up

    BOOST_DESCRIBE_CLASS(Chick, (BaseHuman), (), (),
                         (_stopDistance, _sprintSpeed, _walkSpeed, _runDistance, _animEndValue, _animDuration))
};
