// The game in-process as `hatchway --headless` runs it: the start scene on a fixed 1/60 s clock,
// with its saves in a fresh temporary data directory, optionally with --autoplay. The first level
// played is the one of `savedLevel`. Records the frame of every "LEVEL_LOADED" and counts results.
// The session has an engine context of its own, current from construction to destruction (so
// sessions nest, and are destroyed in the reverse order of their making).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "app/LevelManager.h"
#include "core/Event.h"
#include "game/Player.h"
#include "host/input/InputSystem.h"
#include "host/scene/World.h"

namespace levels {

class GameSession {
public:
    struct Options {
        int savedLevel = 1;
        bool autoplay = false;
    };
    explicit GameSession(Options options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // False (with the reason in error()) when the start scene could not be loaded.
    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }

    host::World& world() { return *_world; }
    const testing_support::LogCapture& log() const { return _log; }
    host::InputSystem& input() { return host::InputSystem::install(*_world); }
    int frame() const { return _world->time().frameCount; }
    void step(int frames = 1);
    // Steps until `done` holds (tested after each frame) or `maxFrames` have run; true when it held.
    bool stepUntil(const std::function<bool()>& done, int maxFrames);

    // The world frame in which the last level was loaded: its solution's frame 1 is the next one.
    int loadedFrame() const { return _loadedFrames.empty() ? -1 : _loadedFrames.back(); }
    const std::vector<int>& loadedFrames() const { return _loadedFrames; }
    int completed() const { return _completed; }
    int failed() const { return _failed; }
    // The name of the sender of the last "LEVEL_FAILED".
    const std::string& failedBy() const { return _failedBy; }
    int disabledPlayer() const { return _disabledPlayer; }
    // Names of the results in the order they came ("LEVEL_COMPLETED", "LEVEL_FAILED", ...).
    const std::vector<std::string>& results() const { return _results; }

    LevelManager* levelManager() const;
    // The level number in memory, and as the save file on disk holds it (nullopt: no save yet).
    int level() const;
    std::optional<int> savedLevelOnDisk() const;
    // The root of the live level instance, its template's asset path, and its player.
    host::GameObject* levelRoot() const;
    std::string levelTemplate() const;
    Player* player() const;
    // The first object named `name` inside the live level instance.
    host::GameObject* findInLevel(const std::string& name) const;

private:
    void listen();
    void onLoaded(host::Object*, Vantor::Event<host::Object*>&);
    void onCompleted(host::Object*, Vantor::Event<host::Object*>&);
    void onFailed(host::Object*, Vantor::Event<host::Object*>&);
    void onDisable(host::Object*, Vantor::Event<int>&);

    host::EngineContext _context;
    host::EngineContext::Scope _contextScope{_context};
    testing_support::LogCapture _log;
    TempDir _dataDir;
    std::unique_ptr<host::World> _world;
    std::string _error;
    std::vector<int> _loadedFrames;
    int _completed = 0;
    int _failed = 0;
    std::string _failedBy;
    int _disabledPlayer = 0;
    std::vector<std::string> _results;
};

}  // namespace levels
