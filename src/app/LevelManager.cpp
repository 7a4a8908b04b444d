#include "app/LevelManager.h"

#include <cstdint>
#include <filesystem>
#include <limits>

#include "host/app/ProgramOptions.h"
#include "host/content/AssetDatabase.h"
#include "host/core/Registration.h"
#include "persistence/Database.h"

HOST_REGISTER_COMPONENT(LevelManager, "LevelManager", "LevelManager");

void LevelManager::initialize() {
    const std::string& only = host::launchOptions().levelFile;
    if (!only.empty()) playOnly(only);
    if (_levels.empty()) {
        host::Log::warning("[LevelManager::initialize] Level count is zero!");
        return;
    }
    // Without the database nextLevel() counts on in memory only.
    if (only.empty()) _database = dynamic_cast<Database*>(Vantor::BaseDatabase::instance());
    if (_dataSO && _dataSO->level < 1) _dataSO->level = 1;
    _levelIndex = (level() - 1) % int(_levels.size());
}

void LevelManager::playOnly(const std::string& file) {
    _levels.clear();
    host::Asset* asset = host::AssetDatabase::loadFile(file);
    if (!asset) return;  // the database said why; initialize() warns of the empty list
    // A level's LevelSO asset names its template; a template is wrapped in a LevelSO of our own.
    if (auto* level = dynamic_cast<LevelSO*>(asset)) {
        _levels.emplace_back(level);
    } else if (auto* prefab = dynamic_cast<host::ObjectTemplate*>(asset)) {
        _ownLevel = std::make_unique<LevelSO>();
        _ownLevel->setName(std::filesystem::path(file).stem().string());
        _ownLevel->levelPrefab = prefab;
        _levels.emplace_back(_ownLevel.get());
    } else {
        host::Log::error("[LevelManager::initialize] '" + file + "' is neither a level template nor a LevelSO.");
        return;
    }
    host::Log::info("[LevelManager::initialize] Playing '" + file + "' on its own.");
}

LevelSO* LevelManager::currentLevel() const {
    if (_levels.empty()) return nullptr;
    return _levels[std::size_t(_levelIndex)].get();
}

LevelSO* LevelManager::nextLevel() {
    if (_levels.empty()) return nullptr;
    if (_playedLevel > 0) {
        _playedLevel = _playedLevel + 1 >= level() ? 0 : _playedLevel + 1;
        _levelIndex = (playedLevel() - 1) % int(_levels.size());
        return _levels[std::size_t(_levelIndex)].get();
    }
    // The number saturates at the largest int; the index then stays with it, so a restart, which
    // derives the index from the number, plays the same template.
    if (!_dataSO || _dataSO->level < std::numeric_limits<std::int32_t>::max()) {
        if (_dataSO) _dataSO->level += 1;
        _levelIndex = (_levelIndex + 1) % int(_levels.size());
    }
    if (_database) _database->saveGame();
    return _levels[std::size_t(_levelIndex)].get();
}

LevelSO* LevelManager::playLevel(int number) {
    if (_levels.empty() || number < 1 || number > level()) return nullptr;
    _playedLevel = number == level() ? 0 : number;
    _levelIndex = (number - 1) % int(_levels.size());
    return _levels[std::size_t(_levelIndex)].get();
}
