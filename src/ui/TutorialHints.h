// The tutorial's hints, each shown once and remembered (PlayerProgress): the joystick hint on the
// first level of the list until the player first moves, "hold still next to a cube to pick it
// up" at the first level with a cube to carry, and a hint at the first level with a vision cone.
// A level with both shows the cube hint first. A text hint goes after `_hintDuration` seconds,
// on the first tap (UITutorial fades it) or when the level ends.
#pragma once

#include <boost/describe.hpp>

#include <string>
#include <vector>

#include "core/Event.h"
#include "host/scene/Behaviour.h"
#include "ui/JoystickTutorial.h"

class TutorialHints : public host::Behaviour {
public:
    // Names under which the hints are remembered.
    static constexpr const char* kJoystick = "Joystick";
    static constexpr const char* kCube = "Cube";
    static constexpr const char* kCone = "Cone";

    void onLevelLoaded(host::Object* sender, Vantor::Event<host::Object*>& eventData);
    void onLevelEnded(host::Object* sender, Vantor::Event<host::Object*>& eventData);
    // The hint showing now ("" for none).
    const std::string& current() const { return _current; }

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void showNext();
    void endCurrent();
    host::GameObject* textHint(const std::string& name) const;

    host::Ref<JoystickTutorial> _joystickHint;
    host::Ref<host::GameObject> _cubeHint;
    host::Ref<host::GameObject> _coneHint;
    float _hintDuration = 6.0f;  // seconds of game time

    std::vector<std::string> _queue;
    std::string _current;
    float _shownFor = 0.0f;

    BOOST_DESCRIBE_CLASS(TutorialHints, (), (), (), (_joystickHint, _cubeHint, _coneHint, _hintDuration))
};
