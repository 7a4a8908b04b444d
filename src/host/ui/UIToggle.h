// Toggles ("Toggle" in scene files): an on/off switch flipped by a click. Its graphic (a check
// mark) is shown while on; a change calls the bound methods, then the listeners with the new value.
#pragma once

#include <boost/describe.hpp>

#include <vector>

#include "host/ui/MethodBinding.h"
#include "host/ui/Selectable.h"
#include "host/ui/UIEvent.h"

namespace host {

class Graphic;

class UIToggle final : public Selectable {
public:
    bool isOn() const { return _isOn; }
    // Tells the listeners only when the value changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return _graphic.get(); }
    void setGraphic(Graphic* g);
    UIEvent<bool>& onValueChanged() { return _listeners; }
    std::vector<MethodBinding>& valueChangedBindings() { return _onValueChanged; }

protected:
    void awake() override;
    void onClicked() override { setIsOn(!_isOn); }

private:
    void showGraphic();

    bool _isOn = true;
    Ref<Graphic> _graphic;
    std::vector<MethodBinding> _onValueChanged;
    UIEvent<bool> _listeners;

    BOOST_DESCRIBE_CLASS(UIToggle, (Selectable), (), (), (_isOn, _graphic, _onValueChanged))
};

}  // namespace host
