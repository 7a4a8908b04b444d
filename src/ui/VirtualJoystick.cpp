/*
 * Turns pointer events into the state and direction that Direction() reports. start() has to run
 * first, since it derives the sizes and subscribes to the trigger. A press places the base and
 * enters DEAD_ZONE, drags recompute direction, angle and state, and release() ends at INACTIVE.
 * startId ties these events to one pointer; startPosition stays in screen pixels, while lengths
 * are compared in canvas units.
 */
#include "ui/VirtualJoystick.h"

#include <algorithm>
#include <cmath>

#include "host/core/Registration.h"
#include "host/ui/RectTransform.h"

HOST_REGISTER_ENUM(VirtualJoystickState);
HOST_REGISTER_COMPONENT(VirtualJoystick, "VirtualJoystick", "VirtualJoystick");

namespace {

constexpr float kRadToDeg = 57.29578f;

// A square rect of `size` units anchored at the parent's lower-left corner, pivot at its centre.
void layoutSquare(host::UIImage* image, float size) {
    if (!image) return;
    host::RectTransform& rt = image->rectTransform();
    rt.setAnchors({0, 0}, {0, 0});
    rt.setPivot({0.5f, 0.5f});
    rt.setOffsetMin({0, 0});
    rt.setOffsetMax({size, size});
}

// A touch exactly on the base centre has no direction, so it yields zero instead of a division by
// zero.
host::Vec2 unit(host::Vec2 v) {
    const float m = v.magnitude();
    return m > 0.0f ? v / m : host::Vec2{};
}

}  // namespace

void VirtualJoystick::start() {
    host::CanvasScaler* scaler = canvasScaler.get();
    if (!scaler) scaler = getComponentInParent<host::CanvasScaler>();
    const host::Vec2 reference = scaler ? scaler->referenceResolution() : host::Vec2{1080.0f, 1920.0f};
    // The smaller side makes the sizes independent of orientation: 1080 x 1920 and 1920 x 1080
    // both give 1080.
    const float r = std::min(reference.x, reference.y);
    joystickSize = r * screenRatio;
    // The default ratio of 100 gives 108000 units, far wider than the reference screen, so the
    // base follows the touch only with a much smaller ratio.
    maxDistance = r * followDistanceScreenRatio;
    insideSize = insideRatio * joystickSize;
    deadZoneSize = deadZoneRatio * joystickSize;
    layoutSquare(joystick.get(), joystickSize);
    layoutSquare(joystickInside.get(), insideSize);

    if (host::EventTrigger* trigger = parent.get()) {
        host::Ref<VirtualJoystick> self(this);
        trigger->addListener(host::EventTriggerType::PointerDown, [self](const host::PointerEventData& e) {
            if (self) self->onPointerDown(e);
        });
        trigger->addListener(host::EventTriggerType::PointerUp, [self](const host::PointerEventData& e) {
            if (self) self->onPointerUp(e);
        });
        trigger->addListener(host::EventTriggerType::Drag, [self](const host::PointerEventData& e) {
            if (self) self->onPointerMove(e);
        });
    }
    showParts(false);
    // Half the difference between base and knob, 216 * (1 - 0.5) * 0.5 = 54: at that travel the
    // knob's edge meets the base's edge.
    insideMaxDistance = joystickSize * (1.0f - insideRatio) * 0.5f;
}

// Hidden (the player lost control) it will never hear the touch end; a stale touch must not
// steer the next level.
void VirtualJoystick::onDisable() {
    if (state != VirtualJoystickState::INACTIVE) release();
}

host::Vec2 VirtualJoystick::Direction() const {
    // This test comes before the enabled check, so an untouched joystick passes on the inherited
    // input even while disabled.
    if (state == VirtualJoystickState::INACTIVE) return JoystickInput::Direction();
    if (!isActiveAndEnabled() || state == VirtualJoystickState::DEAD_ZONE) return {};
    return direction;
}

float VirtualJoystick::pixelsPerUnit() const {
    if (uiCamera) return 1.0f;
    host::CanvasScaler* scaler = canvasScaler.get();
    if (!scaler) scaler = getComponentInParent<host::CanvasScaler>();
    const float f = scaler ? scaler->scaleFactor() : 1.0f;
    // onPointerMove() divides by this value, so a scale of zero or less falls back to 1.
    return f > 0.0f ? f : 1.0f;
}

void VirtualJoystick::showParts(bool shown) {
    if (host::UIImage* base = joystick.get()) base->gameObject().setActive(shown);
    if (host::UIImage* knob = joystickInside.get()) knob->gameObject().setActive(shown);
}

void VirtualJoystick::setStartPosition(host::Vec2 pos) {
    host::Vec3 at{pos.x, pos.y, 0.0f};
    if (host::Camera* cam = uiCamera.get()) at = cam->screenToWorldPoint(at);
    at.z = 0.0f;
    if (host::UIImage* base = joystick.get()) base->transform().setPosition(at);
    if (host::UIImage* knob = joystickInside.get()) knob->transform().setLocalPosition({});
    // The raw pixel point is kept, not the converted one, because drags subtract it from pixel
    // positions.
    startPosition = pos;
}

// A touch that lands while another one steers (a second finger) neither moves nor releases the
// joystick: only the touch that started it does.
void VirtualJoystick::onPointerDown(const host::PointerEventData& eventData) {
    // A repeated press by the owning pointer gets through and restarts the joystick at the new
    // point.
    if (state != VirtualJoystickState::INACTIVE && eventData.pointerId != startId) return;
    showParts(true);
    startId = eventData.pointerId;
    setStartPosition(eventData.position);
    state = VirtualJoystickState::DEAD_ZONE;
}

void VirtualJoystick::onPointerUp(const host::PointerEventData& eventData) {
    if (eventData.pointerId != startId) return;
    release();
}

// `angle` keeps its last value.
void VirtualJoystick::release() {
    // onPointerUp() compares ids alone, so -1 keeps a later release with an id of 0 or more from
    // matching.
    startId = -1;
    direction = {};
    state = VirtualJoystickState::INACTIVE;
    showParts(false);
}

void VirtualJoystick::onPointerMove(const host::PointerEventData& eventData) {
    if (eventData.pointerId != startId || state == VirtualJoystickState::INACTIVE) return;
    const float ppu = pixelsPerUnit();
    host::Vec2 v = (eventData.position - startPosition) / ppu;  // canvas units
    const float m = v.magnitude();
    // Puts the base exactly maxDistance behind the touch on the same line, so the direction
    // computed from the old v still holds. setStartPosition() also recentres the knob, which is
    // why the knob is placed last.
    if (m > maxDistance) setStartPosition(eventData.position - unit(v) * (maxDistance * ppu));
    direction = unit(v);
    // With a 21.6-unit dead zone and 54 units of travel, m = 10 is DEAD_ZONE, m = 40 is ACTIVE
    // with the knob at 40, and m = 200 is ACTIVE with the knob held at 54.
    if (m > insideMaxDistance) {
        v = unit(v) * insideMaxDistance;
        state = VirtualJoystickState::ACTIVE;
    } else {
        state = m < deadZoneSize ? VirtualJoystickState::DEAD_ZONE : VirtualJoystickState::ACTIVE;
    }
    angle = std::atan2(v.y, v.x) * kRadToDeg;
    if (host::UIImage* knob = joystickInside.get()) knob->transform().setLocalPosition({v.x, v.y, 0.0f});
}
