// Guard: a character that patrols back and forth along the way points under `_pathParent` (its
// direct children, in child order): 0, 1, ..., n-1, n-2, ..., 0, 1, ... lingering one frame at each
// end, where it reverses. It always walks at full speed towards the way point it heads for and
// counts it reached within `_stopDistance` (horizontal distance, measured before the move).
//
// - A player entering its trigger volume fails the level: "DISABLE_PLAYER_CONTROLLER" (int 0), then
//   "LEVEL_FAILED" (the guard), broadcast, on every entry.
// - Walking into a grabbable object ("HandableObject") turns it back towards the way point it came
//   from, at most once per `_collisionTargetTimer` seconds.
// - "SET_MOVE_STATE_GUARD" (bool) switches its movement; false freezes it in place.
//
// Invariant: 0 <= _pathIteration <= _pathCount - 1 and _pathDirection is +1 or -1 whenever the
// guard has a way point; a guard without any stands still.
#pragma once

#include <boost/describe.hpp>

#include <vector>

#include "core/Event.h"
#include "game/BaseHuman.h"
#include "util/AnimatorComponent.h"

namespace host {
class CharacterController;
}

class Guard : public BaseHuman {
public:
    host::CharacterController* controller() const;
    void setController(host::CharacterController* controller);
    bool canMove() const { return _canMove; }

    host::Transform* pathParent() const { return _pathParent.get(); }
    int pathCount() const { return _pathCount; }
    int pathIteration() const { return _pathIteration; }
    int pathDirection() const { return _pathDirection; }
    host::Transform* targetPathPoint() const { return _targetPathPoint.get(); }
    float collisionCurrentTimer() const { return _collisionCurrentTimer; }

    // Initialises again: back on way point 0, heading forwards (a reset entry point).
    void _onInitialize() { onInitialize(); }

    // Listener of "SET_MOVE_STATE_GUARD": the data becomes the movement switch.
    void onSetMoveStateGuard(host::Object* sender, Vantor::Event<bool>& eventData);

protected:
    // Takes the path, stands on way point 0 at height 1 and heads forwards.
    void onInitialize() override;
    // One patrol step.
    void move() override;

    void onEnable() override;
    void onDisable() override;
    void start() override { onInitialize(); }
    void update() override;
    // Turns back from a grabbable object once the cooldown has passed.
    void onControllerColliderHit(const host::ControllerColliderHit& hit) override;
    // Catches the player.
    void onTriggerEnter(host::Collider& other) override;

private:
    void fillPaths();
    void changePathDirection(bool isContact);

    host::Ref<host::Transform> _pathParent;
    std::vector<host::Ref<host::Transform>> _pathPoints;
    int _pathCount = 0;
    host::Ref<host::Transform> _targetPathPoint;
    int _pathDirection = 1;
    int _pathIteration = 0;
    float _stopDistance = 0.1f;           // units
    float _collisionCurrentTimer = 0.0f;  // seconds since the last turn-back
    float _collisionTargetTimer = 1.0f;   // seconds between two turn-backs
    // The body walks while the guard may move (through the wrapper, when the guard has one).
    host::Ref<Vantor::AnimatorComponent> _animatorComponent;
    bool _bodyWalking = true;

    BOOST_DESCRIBE_CLASS(Guard, (BaseHuman), (), (), (_pathParent, _stopDistance, _collisionTargetTimer))
};
