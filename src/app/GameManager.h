// GameManager: runs the level loop. Before its first frame it prepares the menus and cameras, has
// the level manager pick the level from the saved number and the generator build it, wires the
// new player to the joystick, the main camera and the occlusion checker, and announces
// "LEVEL_LOADED". The HUD's buttons call nextLevel() and retryLevel() after a result.
#pragma once

#include <boost/describe.hpp>

#include <vector>

#include "app/LevelGenerator.h"
#include "app/LevelManager.h"
#include "core/BaseSingleton.h"
#include "host/input/JoystickInput.h"

class UIManager;
class CameraManager;
class Player;

class GameManager : public Vantor::BaseSingleton<GameManager> {
public:
    void nextLevel();
    void retryLevel();
    // Plays level `number` again (level select); the saved level stays as it is.
    void playLevel(int number);

protected:
    void start() override { initialize(); }

private:
    void initialize();
    void loadLevel(LevelSO* levelSO);
    void initialAssigns(host::GameObject* level);
    // The joystick hides when a level ends; it is shown again here, before a new player is wired
    // to it (the search for it only finds active objects).
    void reactivateJoystick();

    host::Ref<UIManager> _uiManager;
    host::Ref<CameraManager> _cameraManager;
    host::Ref<LevelManager> _levelManager;
    host::Ref<LevelGenerator> _levelGenerator;
    std::vector<host::Ref<host::GameObject>> _inGameGuards;
    host::Ref<host::JoystickInput> _joystick;  // the one wired last

    BOOST_DESCRIBE_CLASS(GameManager, (), (nextLevel, retryLevel), (),
                         (_uiManager, _cameraManager, _levelManager, _levelGenerator, _inGameGuards))
};
