// A headless world on a fixed 1/60 s clock with its log captured: the base fixture of host and
// framework tests. Scenes are built in code (scene()) or loaded from files. Each test has an engine
// context of its own, current for the test's whole life, so assets, singletons, layers, the data
// directory and log captures start afresh and need no resetting.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "TempDir.h"
#include "host/scene/World.h"

namespace testing_support {

class HeadlessWorld : public ::testing::Test {
protected:
    HeadlessWorld();
    ~HeadlessWorld() override;

    host::World& world() { return *_world; }
    host::EngineContext& context() { return _context; }
    host::Scene& scene() { return *_scene; }
    LogCapture& log() { return _log; }
    host::GameObject* make(const std::string& name, host::Transform* parent = nullptr) {
        return _world->createObject(name, parent);
    }
    // Runs `n` frames of 1/60 s.
    void frames(int n = 1);
    // Runs frames until `seconds` of game time have passed.
    void runFor(double seconds);

    host::EngineContext _context;
    host::EngineContext::Scope _contextScope{_context};
    // Save files and preferences of the test go here, never into the user's data directory.
    TempDir _dataDir;
    LogCapture _log;
    std::unique_ptr<host::World> _world;
    host::Scene* _scene = nullptr;
};

}  // namespace testing_support
