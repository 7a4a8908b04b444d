// LevelGenerator: builds the instance of a level template and removes the previous one, so one
// level instance exists at a time (the old one lasts until the end of the frame of the change).
#pragma once

#include <boost/describe.hpp>

#include "app/LevelSO.h"
#include "core/BaseSingleton.h"

class LevelGenerator : public Vantor::BaseSingleton<LevelGenerator> {
public:
    void initialize() {}
    // Destroys the previous instance (end of frame) and instantiates `levelSO`'s template at the
    // origin. Returns the new instance's root, or null when the template is missing.
    host::GameObject* loadLevel(LevelSO* levelSO);
    host::GameObject* generatedLevel() const { return _generatedLevel.get(); }

private:
    void destroyLevel();

    host::Ref<LevelSO> _levelSO;
    host::Ref<host::GameObject> _generatedLevel;

    BOOST_DESCRIBE_CLASS(LevelGenerator, (), (), (), (_levelSO))
};
