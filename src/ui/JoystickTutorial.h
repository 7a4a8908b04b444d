// A hint over the joystick area: a hand tracing a figure-eight until the player holds a touch
// after the hint has shown for `minShowDuration` seconds; then it fades out. show() and hide()
// fade the whole hint over 0.35 s (the tween runner's default curve) and may interrupt each other.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"
#include "host/tween/Tween.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"

enum class JoystickTutorialState { ACTIVE = 0, CLOSING = 1, CLOSED = 2 };
BOOST_DESCRIBE_ENUM(JoystickTutorialState, ACTIVE, CLOSING, CLOSED)

class JoystickTutorial : public host::Behaviour {
public:
    static constexpr float kFadeDuration = 0.35f;  // seconds

    void show();
    void hide();

    host::Ref<host::RectTransform> background;
    host::Ref<host::RectTransform> hand;
    float minShowDuration = 1.0f;   // seconds
    float handSpeed = 1.0f;         // radians per second of the horizontal swing, 0.1..3
    float handMovementArea = 1.0f;  // share of the background's half-size covered, 0.5..2
    host::Ref<host::CanvasGroup> canvasGroup;
    float minShowCounter = 0.0f;  // seconds left before a touch can close the hint
    JoystickTutorialState state = JoystickTutorialState::CLOSED;

protected:
    void awake() override;
    void update() override;

private:
    host::Tween fadeTo(float alpha);
    bool _showing = false;  // inside show(): activating the object must not hide it again

    BOOST_DESCRIBE_CLASS(JoystickTutorial, (), (show, hide), (),
                         (background, hand, minShowDuration, handSpeed, handMovementArea, canvasGroup))
};
