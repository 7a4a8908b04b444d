// Buttons ("Button" in scene files): a click, released over the button it went down on, calls the
// bound methods of the scene file in order, then the code listeners.
#pragma once

#include <boost/describe.hpp>

#include <vector>

#include "host/ui/MethodBinding.h"
#include "host/ui/Selectable.h"
#include "host/ui/UIEvent.h"

namespace host {

class UIButton final : public Selectable {
public:
    UIEvent<>& onClick() { return _listeners; }
    std::vector<MethodBinding>& clickBindings() { return _onClick; }
    // Clicks as if pressed and released: nothing when inactive, disabled or not interactable.
    void click();

protected:
    void onClicked() override;

private:
    std::vector<MethodBinding> _onClick;
    UIEvent<> _listeners;

    BOOST_DESCRIBE_CLASS(UIButton, (Selectable), (), (), (_onClick))
};

}  // namespace host
