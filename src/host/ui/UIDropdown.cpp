/*
 * Keeps _value a valid index into _options, or 0 when the list is empty, and pushes the chosen
 * text to the caption after each change. Clicks go through setValue, the one path that notifies.
 */
#include "host/ui/UIDropdown.h"

#include <algorithm>

#include "host/core/Registration.h"
#include "host/ui/UIText.h"

namespace host {

HOST_REGISTER_COMPONENT(UIDropdown, "Dropdown", "UIDropdown");

int UIDropdown::clamped(int value) const {
    return _options.empty() ? 0 : std::clamp(value, 0, int(_options.size()) - 1);
}

void UIDropdown::awake() {
    Selectable::awake();
    // The value from the scene file may lie outside the list.
    _value = clamped(_value);
    refreshShownValue();
}

void UIDropdown::setOptions(std::vector<std::string> options) {
    _options = std::move(options);
    _value = clamped(_value);
    refreshShownValue();
}

void UIDropdown::addOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    // No clamping is needed, since the list only grows; the caption still changes when it was
    // empty before.
    refreshShownValue();
}

void UIDropdown::setCaptionText(UIText* text) {
    _captionText = text;
    refreshShownValue();
}

void UIDropdown::refreshShownValue() {
    if (UIText* caption = _captionText.get()) caption->setText(_options.empty() ? std::string() : _options[_value]);
}

void UIDropdown::setValueWithoutNotify(int value) {
    _value = clamped(value);
    refreshShownValue();
}

void UIDropdown::setValue(int value) {
    int next = clamped(value);
    if (next == _value) return;
    // Stored before notifying, so handlers that read value() see the new index.
    setValueWithoutNotify(next);
    invokeBindings(_onValueChanged, *this, "Dropdown::onValueChanged");
    _listeners.invoke(_value);
}

void UIDropdown::onClicked() {
    // With three options, index 2 steps to 3 % 3 = 0.
    if (_options.size() > 1) setValue((_value + 1) % int(_options.size()));
}

}  // namespace host
