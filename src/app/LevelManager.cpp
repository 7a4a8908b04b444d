#include "app/LevelManager.h"
#include "host/core/Registration.h"
#include "persistence/Database.h"

HOST_REGISTER_COMPONENT(LevelManager, "LevelManager", "LevelManager");

void LevelManager::initialize() {
    if (_levels.empty()) {
        host::Log::warning("[LevelManager::initialize] Level count is zero!");
        return;
    }
    _database = dynamic_cast<Database*>(Vantor::BaseDatabase::instance());
    if (_dataSO && _dataSO->level < 1) _dataSO->level = 1;
    _levelIndex = (level() - 1) % int(_levels.size());
}

LevelSO* LevelManager::currentLevel() const {
    if (_levels.empty()) return nullptr;
    return _levels[std::size_t(_levelIndex)].get();
}

LevelSO* LevelManager::nextLevel() {
    if (_levels.empty()) return nullptr;
    if (_dataSO) _dataSO->level += 1;
    _levelIndex = (_levelIndex + 1) % int(_levels.size());
    if (_database) _database->saveGame();
    return _levels[std::size_t(_levelIndex)].get();
}
