/*
 * Hands a key press to the topmost open screen: the cleared screen, then level select, the pause
 * menu and last the game. An open screen ends the handling even when it has no use for the key, so
 * R on level select can't restart the level behind it.
 */
#include "ui/MenuKeys.h"

#include "host/core/Registration.h"
#include "host/input/Input.h"
#include "ui/GameMenuLink.h"
#include "ui/LevelSelect.h"
#include "ui/LevelsCleared.h"
#include "ui/PauseMenu.h"
#include "ui/UIGameMenuCanvas.h"

HOST_REGISTER_COMPONENT(MenuKeys, "MenuKeys", "MenuKeys");

void MenuKeys::update() {
    const host::Input& in = host::Input::of(world());
    const bool confirm = in.keyDown("Return") || in.keyDown("Space") || in.keyDown("Gamepad a");
    const bool pause = in.keyDown("Escape") || in.keyDown("P") || in.keyDown("Gamepad start");
    const bool restart = in.keyDown("R");
    if (!confirm && !pause && !restart) return;

    if (LevelsCleared* cleared = _levelsCleared.get(); cleared && cleared->isShown()) {
        if (confirm) cleared->proceed();
        return;
    }
    if (LevelSelect* select = _levelSelect.get(); select && select->isOpen()) {
        if (pause) select->close();
        return;
    }
    PauseMenu* menu = _pauseMenu.get();
    if (menu && menu->isOpen()) {
        // Restart wins when several of these keys go down in the same frame.
        if (restart)
            menu->restartLevel();
        else if (pause || confirm)
            menu->resume();
        return;
    }
    UIGameMenuCanvas* game = _menu.get();
    if (confirm && game && game->pressResultButton()) return;
    if (restart) {
        if (const auto retry = GameMenuLink::get().retryLevel) retry();
        return;
    }
    // A shown result blocks the pause menu.
    if (pause && menu && !(game && game->resultShown())) menu->open();
}
