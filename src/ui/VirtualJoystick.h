// The floating on-screen joystick: a touch on the area of the event trigger `parent` shows the
// base (outer ring) centred where the touch began, and dragging moves the knob inside it. It yields
// a unit `direction` from the base centre to the touch, the knob's `angle` in degrees and a
// three-level `state`. Only the touch that started it is followed; a touch that runs further than
// `maxDistance` from the base drags the base along.
//
// Sizes are canvas units of the reference resolution (a 1080 x 1920 reference gives a 216-unit
// base, a 108-unit knob, a 21.6-unit dead zone and 54 units of knob travel). Touch positions are
// screen pixels; they are divided by the canvas scale so that the dead zone and the knob travel
// keep their size on screens of any resolution.
//
// The player reads Direction(): `direction` while the knob is outside the dead zone, zero while
// a touch rests inside it, and the keys, gamepad or input script of host::JoystickInput while
// nothing touches the joystick.
#pragma once

#include <boost/describe.hpp>

#include "host/graphics/Camera.h"
#include "host/input/JoystickInput.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/EventTrigger.h"
#include "host/ui/UIImage.h"

enum class VirtualJoystickState { INACTIVE = 0, DEAD_ZONE = 1, ACTIVE = 2 };
BOOST_DESCRIBE_ENUM(VirtualJoystickState, INACTIVE, DEAD_ZONE, ACTIVE)

class VirtualJoystick : public host::JoystickInput {
public:
    VirtualJoystick() = default;

    host::Vec2 Direction() const override;

    // Releases the joystick as if the touch had ended.
    void forcePointerUp() { release(); }
    void onPointerDown(const host::PointerEventData& eventData);
    void onPointerUp(const host::PointerEventData& eventData);
    void onPointerMove(const host::PointerEventData& eventData);

    host::Ref<host::EventTrigger> parent;
    host::Ref<host::CanvasScaler> canvasScaler;
    host::Ref<host::UIImage> joystick;
    host::Ref<host::UIImage> joystickInside;
    float screenRatio = 0.2f;                  // base size / smaller reference dimension
    float insideRatio = 0.5f;                  // knob size / base size
    float deadZoneRatio = 0.1f;                // dead-zone radius / base size
    float followDistanceScreenRatio = 100.0f;  // follow distance / smaller reference dimension
    host::Ref<host::Camera> uiCamera;          // set: screen points become world points through it

    float joystickSize = 0.0f;
    float insideSize = 0.0f;
    float deadZoneSize = 0.0f;
    float maxDistance = 0.0f;
    host::Vec2 direction{};
    float angle = 0.0f;  // degrees, counter-clockwise from +x, -180..180
    VirtualJoystickState state = VirtualJoystickState::INACTIVE;
    host::Vec2 startPosition{};  // base centre, screen pixels
    int startId = 0;
    float insideMaxDistance = 0.0f;

protected:
    void start() override;
    void onDisable() override;

private:
    void setStartPosition(host::Vec2 pos);
    void release();
    void showParts(bool shown);
    // Screen pixels per canvas unit of the touch area's canvas (1 with a ui camera).
    float pixelsPerUnit() const;

    BOOST_DESCRIBE_CLASS(VirtualJoystick, (), (forcePointerUp), (),
                         (parent, canvasScaler, joystick, joystickInside, screenRatio, insideRatio, deadZoneRatio,
                          followDistanceScreenRatio, uiCamera))
};
