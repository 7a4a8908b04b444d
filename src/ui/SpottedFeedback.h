// Being spotted: when a guard's touch or its vision cone catches the player, a "!" stands over
// that guard, its cone flashes while the failure panel comes in (the panel's timing is not
// touched), and the main camera turns to keep the player and that guard in view, following the
// point between them. The next "LEVEL_LOADED" clears it all (the game flow points the camera at
// the new player).
#pragma once

#include <boost/describe.hpp>

#include "core/Event.h"
#include "host/graphics/TextMesh.h"
#include "host/scene/Behaviour.h"

class Guard;
class FieldOfView;

class SpottedFeedback : public host::Behaviour {
public:
    void onLevelFailed(host::Object* sender, Vantor::Event<host::Object*>& eventData);
    void onLevelLoaded(host::Object* sender, Vantor::Event<host::Object*>& eventData);
    // The guard that caught the player this level, or none.
    Guard* spotter() const { return _guard.get(); }
    host::Transform* focus() const;
    host::TextMesh* mark() const { return _mark.get(); }

protected:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void clear();
    void place();

    float _markHeight = 2.6f;  // metres above the guard's origin
    float _flashTime = 0.15f;  // seconds per half flash
    int _flashes = 3;
    host::Color _flashColor{1.0f, 0.15f, 0.1f, 0.75f};

    host::Ref<Guard> _guard;
    host::Ref<host::Transform> _player;
    host::Ref<host::GameObject> _focus;
    host::Ref<host::TextMesh> _mark;

    BOOST_DESCRIBE_CLASS(SpottedFeedback, (), (), (), (_markHeight, _flashTime, _flashes, _flashColor))
};
