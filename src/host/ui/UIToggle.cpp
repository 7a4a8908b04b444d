/*
 * Keeps the graphic's enabled state in step with the toggle's value and reports real changes.
 */
#include "host/ui/UIToggle.h"

#include "host/core/Registration.h"
#include "host/ui/Graphic.h"

namespace host {

HOST_REGISTER_COMPONENT(UIToggle, "Toggle", "UIToggle");

void UIToggle::awake() {
    Selectable::awake();
    showGraphic();
}

void UIToggle::setGraphic(Graphic* g) {
    _graphic = g;
    showGraphic();
}

void UIToggle::showGraphic() {
    if (Graphic* g = _graphic.get()) g->setEnabled(_isOn);
}

void UIToggle::setIsOnWithoutNotify(bool on) {
    _isOn = on;
    showGraphic();
}

void UIToggle::setIsOn(bool on) {
    // The value is stored before anyone is told, so a callback setting it to the same value ends
    // here.
    if (on == _isOn) return;
    setIsOnWithoutNotify(on);
    invokeBindings(_onValueChanged, *this, "Toggle::onValueChanged");
    _listeners.invoke(on);
}

}  // namespace host
