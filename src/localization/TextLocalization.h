// TextLocalization: a text label that shows the translation of its key. Before its first frame it
// takes the label's text as the key when none is set, and shows localized(key).
#pragma once

#include <boost/describe.hpp>

#include <string>

#include "host/scene/Behaviour.h"
#include "host/ui/UIText.h"

namespace Vantor {

class TextLocalization : public host::Behaviour {
public:
    // Shows the translation of `key`; the stored key stays as it was.
    void updateLocalizationKey(const std::string& key);
    const std::string& localizationKey() const { return _localizationKey; }

protected:
    void start() override;

private:
    std::string _localizationKey;
    host::Ref<host::UIText> _text;

    BOOST_DESCRIBE_CLASS(TextLocalization, (), (), (), (_localizationKey))
};

}  // namespace Vantor
