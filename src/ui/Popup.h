// Base of popups: Show scales `animContainer` up from 0.2 and brings the popup to the front, Hide
// scales it down to 0.1 and deactivates it when that ends. The closing callback of the current
// showing runs at once in Hide, before OnHiding, which tells the popup manager.
#pragma once

#include <boost/describe.hpp>

#include <any>
#include <functional>
#include <vector>

#include "host/scene/Behaviour.h"
#include "host/tween/Ease.h"
#include "host/ui/RectTransform.h"

namespace Vantor {

class Popup : public host::Behaviour {
public:
    using Data = std::vector<std::any>;
    using PopupClosed = std::function<void(bool cancelled, const Data& outData)>;

    // Hides the popup's scene object.
    virtual void Initialize();
    bool Show() { return Show({}, {}); }
    bool Show(const Data& inData, PopupClosed closed);
    void Hide(bool cancelled) { Hide(cancelled, {}); }
    void Hide(bool cancelled, const Data& outData);
    bool CanAndroidBackClose() const { return canAndroidBackClose; }

    bool canAndroidBackClose = true;
    float animDuration = 0.3f;        // seconds of the opening animation
    float animClosedDuration = 0.2f;  // seconds of the closing animation
    host::Ease animOpening = host::Ease::OutBack;
    host::Ease animClosing = host::Ease::InBack;
    host::Ref<host::RectTransform> animContainer;

protected:
    virtual void OnShowing(const Data& inData);
    virtual void OnHiding();

private:
    PopupClosed callback;

    BOOST_DESCRIBE_CLASS(Popup, (), (), (),
                         (canAndroidBackClose, animDuration, animClosedDuration, animOpening, animClosing,
                          animContainer))
};

}  // namespace Vantor
