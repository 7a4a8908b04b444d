/*
 * Steps the saved language choice on from the active language, so with nothing saved the first
 * click moves on from the one matched to the device.
 */
#include "localization/LanguageButton.h"

#include <string>

#include "host/core/Registration.h"
#include "localization/GameLanguages.h"

HOST_REGISTER_COMPONENT(LanguageButton, "LanguageButton", "LanguageButton");

void LanguageButton::refresh() {
    // Searched for only while the reference is empty; without a label, the choice is still saved.
    if (!_label) _label = gameObject().getComponentInChildren<host::UIText>();
    if (host::UIText* label = _label.get()) label->setText(std::string(GameLanguages::active().name));
}

void LanguageButton::nextLanguage() {
    GameLanguages::choose(&GameLanguages::next(&GameLanguages::active()));
    refresh();
}
