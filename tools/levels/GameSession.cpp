/*
 * Plays one headless game in a temporary data directory of its own and records the level events it
 * sends. The constructor makes the directory, starts the engine inside the engine's own context,
 * sets the saved level and then subscribes; stepping runs frames, during which the handlers fill
 * the counters and lists. The queries search the live world on each call, so they follow the game
 * from one level to the next. An error text marks a session that could not be set up.
 */
#include "GameSession.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/LevelGenerator.h"
#include "core/Dispatcher.h"
#include "core/Events.h"
#include "host/app/ProgramOptions.h"
#include "host/content/AssetDatabase.h"
#include "host/core/Log.h"
#include "host/files/Files.h"
#include "persistence/DataSO.h"
#include "persistence/SaveFile.h"

namespace levels {

namespace fs = std::filesystem;

namespace {

// A fresh directory under the system's temporary directory; empty when none could be made.
std::string makeDataDir() {
    // The error_code overload reports a failed lookup without throwing. mkdtemp then overwrites
    // the six X's in place, so `pattern` holds the real name on success.
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "hatchway-levels-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

GameSession::GameSession(Options options) : _caller(&host::EngineContext::current()), _dataDir(makeDataDir()) {
    if (_dataDir.empty()) {
        _error = "no temporary data directory could be made";
        return;
    }
    host::ProgramOptions launch;
    launch.headless = true;
    launch.autoplay = options.autoplay;
    launch.dataDir = _dataDir;
    launch.assetDir = options.assetDir;
    launch.levelFile = options.levelFile;
    _engine = std::make_unique<host::Engine>(launch);
    _contextScope.emplace(_engine->context());
    // The sink goes in before start() so that start-up messages reach the caller too. The
    // session's context is current while the game runs, so the sink enters the caller's for each
    // line it forwards; that context has to outlive the session.
    host::Log::addSink([caller = _caller](const host::LogLine& line) {
        host::EngineContext::Scope scope(*caller);
        host::Log::forward(line);
    });
    if (!_engine->start()) {
        _error = "the game did not start (see the log)";
        return;
    }
    // The database has read the (absent) saves; the game manager reads the number in its first frame.
    if (auto* data = host::AssetDatabase::load<DataSO>("data/DataSO.json")) data->level = options.savedLevel;
    listen();
}

// Order matters: the scope refers to the engine's context and must end before the engine goes, and
// the directory is deleted last, when no running game can still write to it.
GameSession::~GameSession() {
    _contextScope.reset();
    _engine.reset();
    if (!_dataDir.empty()) {
        std::error_code ignored;
        fs::remove_all(_dataDir, ignored);
    }
}

void GameSession::listen() {
    Vantor::Dispatcher* d = Vantor::Dispatcher::instance();
    if (!d) {
        _error = "the start scene has no dispatcher";
        return;
    }
    d->add<host::Object*>(Events::LEVEL_LOADED, Vantor::EventHandler<host::Object*>(this, &GameSession::onLoaded));
    d->add<host::Object*>(Events::LEVEL_COMPLETED,
                          Vantor::EventHandler<host::Object*>(this, &GameSession::onCompleted));
    d->add<host::Object*>(Events::LEVEL_FAILED, Vantor::EventHandler<host::Object*>(this, &GameSession::onFailed));
    d->add<int>(Events::DISABLE_PLAYER_CONTROLLER, Vantor::EventHandler<int>(this, &GameSession::onDisable));
}

// A new level clears the result frame, so it always belongs to the latest load, while the lists
// and counters keep growing over the whole session.
void GameSession::onLoaded(host::Object*, Vantor::Event<host::Object*>&) {
    _loadedFrames.push_back(frame());
    _resultFrame = -1;
    _results.emplace_back(Events::LEVEL_LOADED);
}
// Keeps the frame of the first result since the load; a later one is still listed but does not
// move it.
void GameSession::noteResult(std::string_view name) {
    if (_resultFrame < 0) _resultFrame = frame();
    _results.emplace_back(name);
}
void GameSession::onCompleted(host::Object*, Vantor::Event<host::Object*>&) {
    ++_completed;
    noteResult(Events::LEVEL_COMPLETED);
}
void GameSession::onFailed(host::Object* sender, Vantor::Event<host::Object*>&) {
    ++_failed;
    noteResult(Events::LEVEL_FAILED);
    _failedBy = sender ? sender->name() : "null";
}
// Listed in order with the other events but does not go through noteResult: losing control is not
// the end of a level.
void GameSession::onDisable(host::Object*, Vantor::Event<int>&) {
    ++_disabledPlayer;
    _results.emplace_back(Events::DISABLE_PLAYER_CONTROLLER);
}

void GameSession::step(int frames) {
    for (int i = 0; i < frames; ++i) _engine->step();
}

// Tests `done` after each step, never before the first, so a maxFrames of 0 gives false. If the
// engine stops, the condition decides one last time.
bool GameSession::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (!_engine->step()) return done();
        if (done()) return true;
    }
    return false;
}

LevelManager* GameSession::levelManager() const { return _engine->world().findObjectOfType<LevelManager>(); }

int GameSession::level() const {
    LevelManager* m = levelManager();
    return m ? m->level() : 0;
}

// No file gives nullopt, but a file that is not valid JSON or lacks "level" throws.
std::optional<int> GameSession::savedLevelOnDisk() const {
    const std::string path = Vantor::SaveFile::directory() + Vantor::SaveFile::fileName("DataSO", 0);
    if (!fs::exists(path)) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(Vantor::SaveFile::readText(path));
    return j.at("level").get<int>();
}

host::GameObject* GameSession::levelRoot() const {
    LevelGenerator* g = _engine->world().findObjectOfType<LevelGenerator>();
    return g ? g->generatedLevel() : nullptr;
}

std::string GameSession::levelTemplate() const {
    LevelManager* m = levelManager();
    LevelSO* l = m ? m->currentLevel() : nullptr;
    return l ? l->levelPrefab.path() : std::string();
}

Player* GameSession::player() const {
    host::GameObject* root = levelRoot();
    return root ? root->getComponentInChildren<Player>() : nullptr;
}

namespace {
// Depth first, the node itself before its children; with duplicate names the first one met wins.
host::GameObject* findNamed(host::Transform& t, const std::string& name) {
    if (t.gameObject().name() == name) return &t.gameObject();
    for (host::Transform* c : t.children())
        if (host::GameObject* g = findNamed(*c, name)) return g;
    return nullptr;
}
}  // namespace

host::GameObject* GameSession::findInLevel(const std::string& name) const {
    host::GameObject* root = levelRoot();
    return root ? findNamed(root->transform(), name) : nullptr;
}

}  // namespace levels
