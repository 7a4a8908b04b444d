#include "app/LevelGenerator.h"

#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(LevelGenerator, "LevelGenerator", "LevelGenerator");

host::GameObject* LevelGenerator::loadLevel(LevelSO* levelSO) {
    _levelSO = levelSO;
    destroyLevel();
    if (!levelSO || !levelSO->levelPrefab) {
        host::Log::error("[LevelGenerator::loadLevel] The level has no template.");
        _generatedLevel.reset();
        return nullptr;
    }
    _generatedLevel = world().instantiate(*levelSO->levelPrefab, host::Vec3{}, host::Quat::identity());
    return _generatedLevel.get();
}

// The old instance is gone only at the end of the frame; switched off at once, it takes no part
// in that frame's physics and hooks, so its player cannot pick up an egg of the new instance
// (a retry builds the new level right where the old player stands).
void LevelGenerator::destroyLevel() {
    if (!_generatedLevel) return;
    _generatedLevel->setActive(false);
    world().destroy(_generatedLevel.get());
}
