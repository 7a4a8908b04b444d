// HandleController: picking up, carrying and dropping grabbable objects, on the player's scene
// object. Every frame it casts a ray from above the player's feet along its facing; an object the
// ray keeps hitting for `_targetHandleTime` seconds is picked up (moved to the hold point over
// `_handleRoutineTime`, then carried there), and lifting the finger drops it where it is.
//
// Aiming timer: the first frame that sees a candidate only remembers it; later frames that hit it
// add the frame time; frames that hit another object pause the count; a frame that hits nothing
// forgets the candidate and resets the count. The indicator (`_handleTimerParent`) is shown only
// while the count is strictly between 0 and the target, with `_handleTimerImage` filled by its share.
#pragma once

#include <boost/describe.hpp>

#include "game/GameLayers.h"
#include "host/core/Object.h"
#include "host/routines/Routine.h"
#include "host/scene/Behaviour.h"
#include "host/scene/GameObject.h"

class BaseHandlableObject;
class FillImage;
class Player;

class HandleController : public host::Behaviour {
public:
    // Hold (true): picks up the object in `_handledObject`; drop (false): lets go of it.
    void _setHandle(bool holdOrDrop) { setHandle(holdOrDrop); }

    host::Transform* handledObject() const { return _handledObject.get(); }
    host::Transform* preHandledObject() const { return _preHandledObject.get(); }
    float elapsedHandleTime() const { return _elapsedHandleTime; }

protected:
    void start() override { onInitialize(); }
    void update() override { raycastToObject(); }

private:
    void onInitialize();
    void raycastToObject();
    void setTimerImage();
    void setHandle(bool holdOrDrop);
    host::Routine handleRoutine(host::Ref<BaseHandlableObject> object);

    host::Ref<Player> _player;
    host::Ref<host::Transform> _handleTransform;  // hold point in front of the player
    host::Ref<host::Transform> _handledObject;
    float _handleDistance = 1.6f;       // units, length of the aiming ray
    float _rayHeight = 0.5f;            // units above the player's position
    LayerNames _layerMask{"Handable"};  // what the aiming ray can hit
    CachedLayerMask _rayMask;           // its bits
    float _handleRoutineTime = 0.25f;   // seconds, the pick-up motion
    host::Ref<host::Transform> _preHandledObject;
    float _elapsedHandleTime = 0.0f;  // seconds aimed at the candidate
    float _targetHandleTime = 0.6f;   // seconds of aiming that pick the candidate up
    host::Ref<FillImage> _handleTimerImage;
    host::Ref<host::GameObject> _handleTimerParent;

    BOOST_DESCRIBE_CLASS(HandleController, (), (), (),
                         (_handleTransform, _handleDistance, _rayHeight, _layerMask, _handleRoutineTime,
                          _targetHandleTime, _handleTimerImage, _handleTimerParent))
};
