// LanguageButton: a button that cycles through the shipped languages. Its label (a Text on the
// button's object or a child) shows the name of the language chosen; a click saves the next one in
// the preference store. The new language applies when the scene next loads.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"
#include "host/ui/UIText.h"

class LanguageButton : public host::Behaviour {
public:
    // Chooses the next shipped language and shows its name.
    void nextLanguage();
    // Shows the name of the language in use or chosen.
    void refresh();

protected:
    void start() override { refresh(); }

private:
    host::Ref<host::UIText> _label;

    BOOST_DESCRIBE_CLASS(LanguageButton, (), (nextLanguage, refresh), (), (_label))
};
