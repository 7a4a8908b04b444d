/*
 * Maps a growing level number onto a fixed list of templates by wrapping the index. initialize()
 * must run first, as it derives _levelIndex and finds the database. A nonzero _playedLevel marks a
 * replay, which moves on without touching the saved number.
 */
#include "app/LevelManager.h"

#include <cstdint>
#include <limits>

#include "host/core/Registration.h"
#include "persistence/Database.h"

HOST_REGISTER_COMPONENT(LevelManager, "LevelManager", "LevelManager");

void LevelManager::initialize() {
    if (_levels.empty()) {
        host::Log::warning("[LevelManager::initialize] Level count is zero!");
        return;
    }
    _database = dynamic_cast<Database*>(Vantor::BaseDatabase::instance());
    // A number below 1 would give a negative index: (0 - 1) % 10 is -1.
    if (_dataSO && _dataSO->level < 1) _dataSO->level = 1;
    // With 10 templates, level 23 gives 22 % 10 = 2, the third template.
    _levelIndex = (level() - 1) % int(_levels.size());
}

LevelSO* LevelManager::currentLevel() const {
    if (_levels.empty()) return nullptr;
    return _levels[std::size_t(_levelIndex)].get();
}

LevelSO* LevelManager::nextLevel() {
    if (_levels.empty()) return nullptr;
    if (_playedLevel > 0) {
        // With level 5 saved, a replay of 3 moves to 4; after 4, 4 + 1 >= 5 ends the replay with
        // 0. This branch returns before saveGame().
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
    // Choosing the saved level itself counts as normal play, so finishing it advances the number.
    _playedLevel = number == level() ? 0 : number;
    _levelIndex = (number - 1) % int(_levels.size());
    return _levels[std::size_t(_levelIndex)].get();
}
