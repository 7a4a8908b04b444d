/*
 * Freezes the game through the world's time scale while the menu is open and puts the old scale
 * back on resume. `_open` means paused rather than visible: it stays set while level select covers
 * the menu, which is how levelSelectClosed() knows to show the menu again. The settings panel is
 * reached through the type registry, so its class isn't needed here.
 */
#include "ui/PauseMenu.h"

#include "host/core/Registration.h"
#include "host/core/TypeRegistry.h"
#include "host/scene/World.h"
#include "host/ui/RectTransform.h"
#include "ui/GameMenuLink.h"
#include "ui/LevelSelect.h"

HOST_REGISTER_COMPONENT(PauseMenu, "PauseMenu", "PauseMenu");

namespace {
constexpr const char* kSettingsType = "SettingsPanel";

// A method that isn't registered under this name is skipped silently.
void callMethod(host::Component& target, const char* method) {
    const host::TypeInfo* type = host::TypeRegistry::instance().typeOf(target);
    if (!type) return;
    auto it = type->methods.find(method);
    if (it != type->methods.end()) it->second(target);
}
}  // namespace

host::Component* PauseMenu::findSettings() const {
    const host::TypeInfo* type = host::TypeRegistry::instance().find(kSettingsType);
    // The type must have a registered "open"; the first instance among the world's objects is
    // taken. The search runs anew on each call, so no pointer outlives a scene change.
    if (!type || !type->isInstance || !type->methods.count("open")) return nullptr;
    for (host::GameObject* go : world().allObjects())
        for (host::Component* c : go->components())
            if (type->isInstance(*c)) return c;
    return nullptr;
}

void PauseMenu::setPaused(bool paused) {
    host::Time& time = world().time();
    if (paused) {
        // Slow motion at 0.5 comes back as 0.5, but a scale already at 0 is stored as 1, or
        // resuming would leave the game frozen.
        _timeScaleBefore = time.timeScale > 0.0f ? time.timeScale : 1.0f;
        time.timeScale = 0.0f;
    } else {
        time.timeScale = _timeScaleBefore;
    }
}

void PauseMenu::open() {
    if (_open) return;
    _open = true;
    setPaused(true);
    if (host::GameObject* menu = _menu.get()) menu->setActive(true);
    arrangeButtons(hasSettings());
}

void PauseMenu::arrangeButtons(bool withSettings) {
    host::UIButton* settings = _settingsButton.get();
    host::UIButton* select = _levelSelectButton.get();
    if (settings) settings->gameObject().setActive(withSettings);
    if (!settings || !select) return;
    host::RectTransform& settingsRect = host::RectTransform::of(settings->gameObject());
    host::RectTransform& selectRect = host::RectTransform::of(select->gameObject());
    // The template's places are read once, before the first move. Read later, the level select
    // button's own place could already be the settings button's.
    if (!_placesKnown) {
        _settingsPlace = settingsRect.anchoredPosition();
        _levelSelectPlace = selectRect.anchoredPosition();
        _placesKnown = true;
    }
    selectRect.setAnchoredPosition(withSettings ? _levelSelectPlace : _settingsPlace);
}

void PauseMenu::resume() {
    const bool wasOpen = _open;
    _open = false;  // so that closing level select does not show the menu again
    if (LevelSelect* select = _levelSelect.get()) select->close();
    if (host::Component* settings = findSettings()) callMethod(*settings, "close");
    if (host::GameObject* menu = _menu.get()) menu->setActive(false);
    // LevelSelect::play() and restartLevel() may call this with the menu closed; restoring then
    // would overwrite the current time scale with an old one.
    if (wasOpen) setPaused(false);
}

void PauseMenu::toggle() {
    if (_open)
        resume();
    else
        open();
}

void PauseMenu::restartLevel() {
    // The retry starts with the menus closed and time running again.
    resume();
    if (const auto retry = GameMenuLink::get().retryLevel) retry();
}

void PauseMenu::openSettings() {
    if (host::Component* settings = findSettings()) callMethod(*settings, "open");
}

// Level select stands in for the menu while it is open.
void PauseMenu::openLevelSelect() {
    LevelSelect* select = _levelSelect.get();
    if (!select) return;
    // `_open` stays true here, so the game remains paused behind the list.
    if (host::GameObject* menu = _menu.get()) menu->setActive(false);
    select->open();
}

void PauseMenu::levelSelectClosed() {
    if (!_open) return;
    if (host::GameObject* menu = _menu.get()) menu->setActive(true);
}

// A menu that goes away (a scene change) must not leave the game frozen.
void PauseMenu::onDisable() {
    if (_open) {
        _open = false;
        setPaused(false);
    }
}
