// The popups of a scene by id: shows them, keeps the showing ones in order (the last on top) and
// closes the top one on the Android back action when it allows that. Its creation hook replaces
// the singleton registration: the first lookup of instance() finds it.
#pragma once

#include <boost/describe.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "core/BaseSingleton.h"
#include "ui/Popup.h"

namespace Vantor {

struct PopupInfo {
    std::string popupId;  // unique among the popups; used to show the popup
    host::Ref<Popup> popup;
};
BOOST_DESCRIBE_STRUCT(PopupInfo, (), (popupId, popup))

class PopupManager : public BaseSingleton<PopupManager> {
public:
    void Show(std::string_view id) { Show(id, {}, {}); }
    void Show(std::string_view id, const Popup::Data& inData) { Show(id, inData, {}); }
    void Show(std::string_view id, const Popup::Data& inData, Popup::PopupClosed popupClosed);
    // The Android back action: hides the top popup, as cancelled, when it may be closed so.
    void CloseActivePopup();
    // Called by a hiding popup: drops its last entry from activePopups.
    void OnPopupHiding(Popup* popup);

    std::vector<PopupInfo> popupInfos;
    std::vector<host::Ref<Popup>> activePopups;  // showing order, the last on top

protected:
    void awake() override;

private:
    BOOST_DESCRIBE_CLASS(PopupManager, (), (CloseActivePopup), (), (popupInfos))
};

}  // namespace Vantor
