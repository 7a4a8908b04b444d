// The pause menu: the HUD's pause button, Escape, P and the gamepad's start button open it over
// the game, which stands still meanwhile (time scale 0). It offers resume, restart level,
// settings and level select. The settings panel is found at run time by its type name
// ("SettingsPanel", with public open() and close()); without one the settings button hides.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"
#include "host/ui/Graphic.h"
#include "host/ui/UIButton.h"

class LevelSelect;

class PauseMenu : public host::Behaviour {
public:
    // open / resume toggle the menu and the game's time scale.
    void open();
    void resume();
    void toggle();
    bool isOpen() const { return _open; }
    // Closes the menu and plays the current level again from its start.
    void restartLevel();
    void openSettings();
    void openLevelSelect();
    // Level select went back: the menu shows again while the game is still paused.
    void levelSelectClosed();
    // Whether the settings panel exists in the loaded scenes.
    bool hasSettings() const { return findSettings() != nullptr; }

protected:
    void onDisable() override;

private:
    host::Component* findSettings() const;
    void setPaused(bool paused);
    void arrangeButtons(bool withSettings);

    host::Ref<host::GameObject> _menu;  // the menu's panel, shown while open
    host::Ref<host::UIButton> _settingsButton;
    host::Ref<host::UIButton> _levelSelectButton;  // takes the settings button's place when that hides
    host::Ref<LevelSelect> _levelSelect;

    bool _open = false;
    float _timeScaleBefore = 1.0f;
    bool _placesKnown = false;
    host::Vec2 _settingsPlace, _levelSelectPlace;  // anchored positions from the template

    BOOST_DESCRIBE_CLASS(PauseMenu, (), (open, resume, toggle, restartLevel, openSettings, openLevelSelect), (),
                         (_menu, _settingsButton, _levelSelectButton, _levelSelect))
};
