/*
 * Runs the opening and closing of a popup: a scale tween on the container, around switching the
 * scene object on and off. Without a container the popup appears and disappears at once.
 */
#include "ui/Popup.h"

#include "host/core/Registration.h"
#include "host/tween/TransformTweens.h"
#include "host/tween/Tweens.h"
#include "ui/PopupManager.h"

namespace Vantor {

HOST_REGISTER_COMPONENT(Popup, "Popup", "Vantor::Popup");

void Popup::Initialize() { gameObject().setActive(false); }

bool Popup::Show(const Data& inData, PopupClosed closed) {
    callback = std::move(closed);
    gameObject().setActive(true);
    transform().setAsLastSibling();
    if (host::RectTransform* container = animContainer.get()) {
        host::Transform& t = container->transform();
        // A popup shown again while closing must not be scaled down by the closing tween.
        host::killTweensOf(&t);
        t.setLocalScale({0.2f, 0.2f, 0.2f});
        host::scaleTo(t, 1.0f, animDuration).setEase(animOpening);
    }
    OnShowing(inData);
    return true;
}

void Popup::Hide(bool cancelled, const Data& outData) {
    // The popup may be gone when the closing tween ends, so the completion tests this reference
    // before it uses it.
    host::Ref<Popup> self(this);
    if (host::RectTransform* container = animContainer.get()) {
        host::Transform& t = container->transform();
        // Stops an opening tween that still runs, or both would write the scale.
        host::killTweensOf(&t);
        host::scaleTo(t, 0.1f, animClosedDuration).setEase(animClosing).onComplete([self] {
            if (self) self->gameObject().setActive(false);
        });
    } else {
        gameObject().setActive(false);
    }
    // The popup is still in the manager's list while the callback runs; OnHiding takes it out.
    if (callback) callback(cancelled, outData);
    OnHiding();
}

void Popup::OnShowing(const Data&) {}

void Popup::OnHiding() {
    if (PopupManager* manager = PopupManager::instance()) manager->OnPopupHiding(this);
}

}  // namespace Vantor
