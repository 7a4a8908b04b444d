/*
 * Finds popups by id in a configured list and tracks the showing ones. Show appends to
 * activePopups, and a popup's own Hide leads back to OnPopupHiding, so closing the top one only
 * needs Hide.
 */
#include "ui/PopupManager.h"

#include <fmt/format.h>

#include "host/core/Log.h"
#include "host/core/Registration.h"

namespace Vantor {

HOST_REGISTER_COMPONENT(PopupManager, "PopupManager", "Vantor::PopupManager");

void PopupManager::awake() {
    activePopups.clear();
    for (PopupInfo& info : popupInfos)
        if (Popup* p = info.popup.get()) p->Initialize();
}

void PopupManager::Show(std::string_view id, const Popup::Data& inData, Popup::PopupClosed popupClosed) {
    for (PopupInfo& info : popupInfos) {
        if (info.popupId != id) continue;
        Popup* p = info.popup.get();
        if (!p) break;  // a destroyed popup cannot be shown
        p->Show(inData, std::move(popupClosed));
        activePopups.emplace_back(p);
        return;
    }
    host::Log::error(fmt::format("[PopupController] Popup with id {0} does not exist", id));
}

void PopupManager::CloseActivePopup() {
    if (activePopups.empty()) return;
    Popup* top = activePopups.back().get();
    // A top popup that refuses the back action blocks it: those beneath are not tried.
    if (top && top->CanAndroidBackClose()) top->Hide(true);
}

void PopupManager::OnPopupHiding(Popup* popup) {
    for (auto it = activePopups.rbegin(); it != activePopups.rend(); ++it) {
        if (it->get() == popup) {
            // A reverse iterator's base() lies one element further on, so the next one's base() is
            // the forward position of this element. For the last of three that is index 2.
            activePopups.erase(std::next(it).base());
            return;
        }
    }
}

}  // namespace Vantor
