/*
 * Ties a UI label to a localization key. start() looks the label up once, and
 * updateLocalizationKey() works through that stored reference.
 */
#include "localization/TextLocalization.h"

#include "host/core/Registration.h"
#include "localization/Localization.h"

namespace Vantor {

HOST_REGISTER_COMPONENT(TextLocalization, "TextLocalization", "Vantor::TextLocalization");

void TextLocalization::start() {
    _text = gameObject().getComponent<host::UIText>();
    host::UIText* label = _text.get();
    if (!label) return;
    if (_localizationKey.empty()) _localizationKey = label->text();
    label->setText(Localization::localized(_localizationKey));
}

void TextLocalization::updateLocalizationKey(const std::string& key) {
    // Without a stored label the key is dropped silently, not kept for later.
    if (host::UIText* label = _text.get()) label->setText(Localization::localized(key));
}

}  // namespace Vantor
