// Keys and gamepad buttons on every screen of the game menu:
//   Return or Space (gamepad A): Next or Retry on a result, resume in the pause menu, go on from
//                                the "all levels cleared" screen;
//   R:                           restart the level (not on level select);
//   Escape or P (gamepad Start): pause and resume; back from level select to the pause menu.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"

class UIGameMenuCanvas;
class PauseMenu;
class LevelSelect;
class LevelsCleared;

class MenuKeys : public host::Behaviour {
protected:
    void update() override;

private:
    host::Ref<UIGameMenuCanvas> _menu;
    host::Ref<PauseMenu> _pauseMenu;
    host::Ref<LevelSelect> _levelSelect;
    host::Ref<LevelsCleared> _levelsCleared;

    BOOST_DESCRIBE_CLASS(MenuKeys, (), (), (), (_menu, _pauseMenu, _levelSelect, _levelsCleared))
};
