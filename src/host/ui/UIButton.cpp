#include "host/ui/UIButton.h"

#include "host/core/Registration.h"
#include "host/ui/Graphic.h"  // complete for the registry's field description

namespace host {

HOST_REGISTER_COMPONENT(UIButton, "Button", "UIButton");

void UIButton::click() {
    if (isActiveAndEnabled() && isInteractable()) takeClick();
}

void UIButton::onClicked() {
    invokeBindings(_onClick, *this, "Button::onClick");
    _listeners.invoke();
}

}  // namespace host
