/*
 * Turns pointer events into the look and the clicks of a button-like control. Events other than
 * clicks only update _pressed and the pointer ids in _inside; targetTint() and targetScale()
 * derive the goal from that state, and update() moves the shown values towards it each frame.
 */
#include "host/ui/Selectable.h"

#include <cmath>

#include "host/scene/World.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UISystem.h"

namespace host {

bool Selectable::isInteractable() const { return _interactable && CanvasGroup::groupsAllowInteraction(gameObject()); }

void Selectable::awake() {
    RectTransform::of(gameObject());
    if (!_targetGraphic) _targetGraphic = getComponent<Graphic>();
    applyStateNow();
}

bool Selectable::handlesPointer(EventTriggerType type) const {
    switch (type) {
        case EventTriggerType::PointerEnter:
        case EventTriggerType::PointerExit:
        case EventTriggerType::PointerDown:
        case EventTriggerType::PointerUp:
        case EventTriggerType::PointerClick:
            return true;
        // Drags are not taken, so they go on to a handler further up.
        default:
            return false;
    }
}

void Selectable::onPointerEvent(EventTriggerType type, const PointerEventData& data) {
    switch (type) {
        case EventTriggerType::PointerEnter:
            _inside.insert(data.pointerId);
            break;
        case EventTriggerType::PointerExit:
            _inside.erase(data.pointerId);
            break;
        case EventTriggerType::PointerDown:
            _pressed = isInteractable();
            break;
        case EventTriggerType::PointerUp:
            _pressed = false;
            break;
        case EventTriggerType::PointerClick:
            if (isInteractable()) takeClick();
            break;
        default:
            break;
    }
}

Color Selectable::targetTint() const {
    if (!isInteractable()) return _disabledColor;
    // Leaving the element while pressed drops the pressed look; coming back before the release
    // restores it.
    if (_pressed && isHovered()) return _pressedColor;
    if (isHovered()) return _highlightedColor;
    return _normalColor;
}

float Selectable::targetScale() const { return _pressed && isHovered() && isInteractable() ? _pressedScale : 1.0f; }

void Selectable::applyStateNow() {
    _tint = targetTint();
    _visualScale = targetScale();
    if (Graphic* g = _targetGraphic.get()) g->setTint(_tint);
}

void Selectable::update() {
    float dt = world().time().unscaledDeltaTime;
    // Each channel may move by this much: a fade of 0.1 s and a frame of 0.02 s give 0.2, so a
    // change from 0 to 1 takes five frames.
    float step = _fadeDuration > 0 ? dt / _fadeDuration : 1.0f;
    Color goal = targetTint();
    _tint = {moveTowards(_tint.r, goal.r, step), moveTowards(_tint.g, goal.g, step), moveTowards(_tint.b, goal.b, step),
             moveTowards(_tint.a, goal.a, step)};
    float scaleGoal = targetScale();
    // Scaled by the whole press distance, so it takes the same time as a full colour fade.
    _visualScale = moveTowards(_visualScale, scaleGoal, std::fabs(1.0f - _pressedScale) * step);
    if (Graphic* g = _targetGraphic.get()) g->setTint(_tint);
}

void Selectable::onDisable() {
    // A disabled component is sent no PointerUp or PointerExit, so the state is cleared here.
    _pressed = false;
    _inside.clear();
    applyStateNow();
}

void Selectable::takeClick() {
    onClicked();
    // onClicked() may destroy this component, so alive() is checked before world() is used.
    if (alive()) world().ui().onSelectableClicked().invoke(*this);
}

}  // namespace host
