// LevelManager: the ordered list of level templates and the level number. The number is the
// persisted DataSO.level (counted from 1); the index into the list wraps around while the number
// keeps counting, so level 6 of a five-level list plays the first template again.
#pragma once

#include <boost/describe.hpp>

#include <vector>

#include "app/LevelSO.h"
#include "core/BaseSingleton.h"
#include "persistence/DataSO.h"

class Database;

class LevelManager : public Vantor::BaseSingleton<LevelManager> {
public:
    // Derives the index from the saved level number. A number below 1 (a broken save) is taken
    // as level 1 in memory, so the first template plays and level 1 is shown.
    void initialize();
    // Raises and saves the level number, then returns the next template of the list. At the
    // largest int the number stays, and so does the template. While an earlier level is played
    // again, steps to the level after it instead and saves nothing.
    LevelSO* nextLevel();
    LevelSO* currentLevel() const;
    int level() const { return _dataSO ? _dataSO->level : 1; }
    // Plays the level of number `number` (1 up to the saved level) again; the saved level stays.
    // Returns its template, or none for a number outside that range.
    LevelSO* playLevel(int number);
    // The number of the level being played: the saved one, or the earlier one played again.
    int playedLevel() const { return _playedLevel > 0 ? _playedLevel : level(); }
    int levelIndex() const { return _levelIndex; }
    std::size_t levelCount() const { return _levels.size(); }
    LevelSO* levelAt(std::size_t index) const { return index < _levels.size() ? _levels[index].get() : nullptr; }

private:
    std::vector<host::Ref<LevelSO>> _levels;
    host::Ref<DataSO> _dataSO;
    host::Ref<Database> _database;
    int _levelIndex = 0;
    int _playedLevel = 0;  // an earlier level played again; 0 while the saved level plays

    BOOST_DESCRIBE_CLASS(LevelManager, (), (), (), (_levels, _dataSO, _levelIndex))
};
