/*
 * Joins the level manager, which picks a template, to the generator, which builds it. The start, a
 * next, a retry and a chosen number all end in loadLevel, which builds the instance, shows the
 * joystick, wires the player and then broadcasts the load. Menus reach these calls through
 * functions stored in GameMenuLink. A reference that is not set skips its step.
 */
#include "app/GameManager.h"

#include "app/LevelPar.h"
#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "game/Player.h"
#include "host/core/Registration.h"
#include "ui/GameMenuLink.h"
#include "ui/UIManager.h"
#include "view/CameraManager.h"
#include "view/TransparentChecker.h"

HOST_REGISTER_COMPONENT(GameManager, "GameManager", "GameManager");

namespace {
// The menus see the level manager's numbers and templates and call the game manager.
[[maybe_unused]] const bool menuLinked = [] {
    // Runs during static initialization, when no manager can be relied on; each function therefore
    // looks up its instance when called and copes with finding none.
    GameMenuLink& link = GameMenuLink::get();
    link.levels = []() -> std::optional<GameMenuLink::Levels> {
        LevelManager* levels = LevelManager::instance();
        if (!levels) return std::nullopt;
        return GameMenuLink::Levels{levels->level(), levels->playedLevel(), levels->levelIndex(), levels->levelCount()};
    };
    link.levelKeyAt = [](std::size_t index) {
        LevelManager* levels = LevelManager::instance();
        return levels ? LevelPar::keyOf(levels->levelAt(index)) : std::string();
    };
    link.levelParAt = [](std::size_t index) {
        LevelManager* levels = LevelManager::instance();
        return levels ? LevelPar::parOf(levels->levelAt(index)) : 0;
    };
    link.nextLevel = [] {
        if (GameManager* gm = GameManager::instance()) gm->nextLevel();
    };
    link.retryLevel = [] {
        if (GameManager* gm = GameManager::instance()) gm->retryLevel();
    };
    link.playLevel = [](int number) {
        if (GameManager* gm = GameManager::instance()) gm->playLevel(number);
    };
    return true;
}();
}  // namespace

void GameManager::initialize() {
    if (_uiManager) _uiManager->initalize();
    if (_cameraManager) _cameraManager->initialize();
    if (_levelGenerator) _levelGenerator->initialize();
    if (_levelManager) {
        // Must come before currentLevel(), which reads the index computed here.
        _levelManager->initialize();
        loadLevel(_levelManager->currentLevel());
    }
}

void GameManager::nextLevel() {
    if (_levelManager) loadLevel(_levelManager->nextLevel());
}

void GameManager::retryLevel() {
    // currentLevel() changes neither number nor index, so the same template is built afresh.
    if (_levelManager) loadLevel(_levelManager->currentLevel());
}

void GameManager::playLevel(int number) {
    if (!_levelManager) return;
    // A number below 1 or above the saved level gives null, and the running level stays.
    if (LevelSO* level = _levelManager->playLevel(number)) loadLevel(level);
}

void GameManager::loadLevel(LevelSO* levelSO) {
    if (!levelSO || !_levelGenerator) return;
    host::GameObject* level = _levelGenerator->loadLevel(levelSO);
    reactivateJoystick();
    initialAssigns(level);
    // Sent last, so listeners find the level built and the wiring done; AutoPlayer starts its
    // script from this event.
    Vantor::VantorExtensions::dispatchEvent<host::Object*>(
        *this, Vantor::Event<host::Object*>(Events::LEVEL_LOADED, static_cast<host::Object*>(this)));
}

void GameManager::reactivateJoystick() {
    if (_joystick && !_joystick->gameObject().activeSelf()) _joystick->gameObject().setActive(true);
}

void GameManager::initialAssigns(host::GameObject* level) {
    // The previous level instance lives until the end of this frame: look in the new one first.
    Player* player = level ? level->getComponentInChildren<Player>() : nullptr;
    // A template without a player of its own falls back to one found elsewhere in the scene.
    if (!player) player = host::findObjectOfType<Player>();
    host::JoystickInput* joystick = host::findObjectOfType<host::JoystickInput>();
    // When the search finds none, the last joystick is kept, so reactivateJoystick() can still
    // show it on a later load.
    if (joystick) _joystick = joystick;
    if (!player) return;
    player->setDynamicJoystick(joystick);
    if (!_cameraManager) return;
    auto* camera = _cameraManager->bringCamera(CameraType::Main);
    if (!camera) return;
    camera->changeTarget(&player->transform(), true);
    if (auto* checker = camera->getComponent<TransparentChecker>()) checker->setPlayerTransform(&player->transform());
}
