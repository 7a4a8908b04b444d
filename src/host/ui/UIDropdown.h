// Dropdowns ("Dropdown" in scene files), kept minimal: a list of option texts and the chosen index,
// shown in a caption label. A click steps to the next option (wrapping), so a settings row can be
// changed with taps; a change calls the bound methods, then the listeners with the new index.
#pragma once

#include <boost/describe.hpp>

#include <string>
#include <vector>

#include "host/ui/MethodBinding.h"
#include "host/ui/Selectable.h"
#include "host/ui/UIEvent.h"

namespace host {

class UIText;

class UIDropdown final : public Selectable {
public:
    const std::vector<std::string>& options() const { return _options; }
    // Replaces the options; the value is clamped into the new list (no notification).
    void setOptions(std::vector<std::string> options);
    void addOptions(const std::vector<std::string>& options);
    void clearOptions() { setOptions({}); }
    // Index of the chosen option; 0 for an empty list.
    int value() const { return _value; }
    // Clamped into the list; tells the listeners only when the value changes.
    void setValue(int value);
    void setValueWithoutNotify(int value);
    UIText* captionText() const { return _captionText.get(); }
    void setCaptionText(UIText* text);
    // The caption shows the chosen option's text.
    void refreshShownValue();
    UIEvent<int>& onValueChanged() { return _listeners; }
    std::vector<MethodBinding>& valueChangedBindings() { return _onValueChanged; }

protected:
    void awake() override;
    void onClicked() override;

private:
    int clamped(int value) const;

    std::vector<std::string> _options;
    int _value = 0;
    Ref<UIText> _captionText;
    std::vector<MethodBinding> _onValueChanged;
    UIEvent<int> _listeners;

    BOOST_DESCRIBE_CLASS(UIDropdown, (Selectable), (), (), (_options, _value, _captionText, _onValueChanged))
};

}  // namespace host
