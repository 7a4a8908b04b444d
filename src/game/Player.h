// Player: the character steered by the on-screen joystick. Each frame it walks along the stick at
// `_moveSpeed` (stick x to world x, stick y to world z, whatever the camera), faces the stick's
// direction, and sets the animator's "isWalking" while the stick is off centre. It pushes grabbable
// objects it bumps into, turns every egg it touches into a chick that follows it, and stops obeying
// the stick on "DISABLE_PLAYER_CONTROLLER" (payload int), which also hides the joystick.
//
// Blocked (canMove false: the end of a level, or a carried object's contact) it still turns with
// the stick, animates and falls; it only makes no horizontal move.
#pragma once

#include <boost/describe.hpp>

#include "core/Event.h"
#include "game/BaseHuman.h"
#include "util/AnimatorComponent.h"
#include "host/content/ObjectTemplate.h"
#include "host/input/JoystickInput.h"

namespace host {
class AnimatorController;
}  // namespace host

class Player : public BaseHuman {
public:
    bool canMove() const { return _canMove; }
    void setCanMove(bool canMove) { _canMove = canMove; }
    // Assigned by the game manager when a level is loaded; without one the stick counts as centred.
    host::JoystickInput* dynamicJoystick() const { return _dynamicJoystick.get(); }
    void setDynamicJoystick(host::JoystickInput* joystick) { _dynamicJoystick = joystick; }

    // Listener of "DISABLE_PLAYER_CONTROLLER"; the data is not read.
    void onDisablePlayerController(host::Object* sender, Vantor::Event<int>& eventData);

protected:
    void onInitialize() override;
    void move() override;

    void onEnable() override;
    void onDisable() override;
    void start() override { onInitialize(); }
    void update() override { move(); }
    // Pushes a grabbable object along the player's facing.
    void onControllerColliderHit(const host::ControllerColliderHit& hit) override;
    // Picks up an egg: a chick appears one unit behind the player.
    void onTriggerEnter(host::Collider& other) override;

private:
    host::Ref<host::AnimatorController> _animator;
    host::Ref<Vantor::AnimatorComponent> _animatorComponent;  // optional: walks go through it
    host::Ref<host::JoystickInput> _dynamicJoystick;
    float _forceMultiplier = 30.0f;  // impulse per second of contact, mass x units per second
    host::Ref<host::ObjectTemplate> _chickPrefab;
    host::Ref<host::ObjectTemplate> _chickSmokeParticlePrefab;  // kept for the editor; nothing reads it

    BOOST_DESCRIBE_CLASS(Player, (BaseHuman), (), (),
                         (_dynamicJoystick, _forceMultiplier, _chickPrefab, _chickSmokeParticlePrefab))
};
