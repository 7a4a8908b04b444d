// Selectables: the base of buttons, toggles and dropdowns. They show the pointer's state on their
// target graphic (a tint for hover, press and disabled) and shrink a little while pressed. The
// press scale is visual only: the layout applies it when drawing, the Transform is left alone, so
// game tweens on the same object never fight it.
#pragma once

#include <boost/describe.hpp>

#include <set>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"
#include "host/ui/PointerEvents.h"

namespace host {

class Graphic;

class Selectable : public Behaviour, public PointerHandler {
public:
    bool interactable() const { return _interactable; }
    void setInteractable(bool on) { _interactable = on; }
    // Interactable itself and allowed by every enclosing canvas group.
    bool isInteractable() const;
    // The graphic that shows the state; the graphic on the same object unless set.
    Graphic* targetGraphic() const { return _targetGraphic.get(); }
    void setTargetGraphic(Graphic* g) { _targetGraphic = g; }

    bool isPressed() const { return _pressed; }
    bool isHovered() const { return !_inside.empty(); }
    // Scale the layout draws this element's subtree with, about its centre: 1 at rest, easing
    // towards pressedScale while pressed with the pointer inside.
    float visualScale() const { return _visualScale; }

    bool handlesPointer(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, const PointerEventData& data) override;

protected:
    Selectable() = default;
    void awake() override;
    void update() override;
    void onDisable() override;
    // A click that the element takes (interactable): buttons click, toggles flip.
    virtual void onClicked() {}
    // onClicked, then the world's UISystem tells its click listeners.
    void takeClick();
    // Snaps tint and scale to the current state (no easing).
    void applyStateNow();

private:
    Color targetTint() const;
    float targetScale() const;

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Color _normalColor = Color::white();
    Color _highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color _pressedColor{0.80f, 0.80f, 0.80f, 1.0f};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float _pressedScale = 0.94f;
    float _fadeDuration = 0.08f;  // seconds of real time for tint and scale changes

    bool _pressed = false;
    std::set<int> _inside;  // pointers over the element
    Color _tint = Color::white();
    float _visualScale = 1.0f;

    BOOST_DESCRIBE_CLASS(Selectable, (), (), (),
                         (_interactable, _targetGraphic, _normalColor, _highlightedColor, _pressedColor, _disabledColor,
                          _pressedScale, _fadeDuration))
};

}  // namespace host
