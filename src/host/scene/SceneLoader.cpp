#include "host/scene/SceneLoader.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>

#include "host/content/AssetDatabase.h"
#include "host/content/ContentJson.h"
#include "host/content/ObjectBuilder.h"
#include "host/core/Log.h"
#include "host/scene/World.h"

namespace host {

namespace {

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The calling thread's processor time in seconds (wall time where the platform has no such clock).
double threadCpuNow() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
#endif
    return now();
}

// What the worker thread hands back: the parsed file and the templates it places that were not
// loaded yet, or the reason it could not be parsed.
struct Parsed {
    std::shared_ptr<const TemplateData> doc;
    content::ParsedTemplates templates;
    std::vector<content::PreparedAsset> assets;
    std::string error;
};

// Runs on the worker: plain file reading and JSON parsing, no engine state.
Parsed readAndParse(const std::string& assetDir, const std::string& file,
                    const std::set<std::string, std::less<>>& loadedAssets) {
    Parsed out;
    std::ifstream in(assetDir + "/" + file, std::ios::binary);
    if (!in) {
        out.error = file + ": file not found";
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out.doc = content::parseSceneText(text.str(), file, out.error);
    if (out.doc) {
        out.templates = content::parsePlacedTemplates(*out.doc, assetDir, loadedAssets);
        out.assets = content::prepareNamedAssets(*out.doc, out.templates, assetDir, loadedAssets);
    }
    return out;
}

std::filesystem::path scenesFolder() { return std::filesystem::path(AssetDatabase::root()) / "scenes"; }

}  // namespace

void SceneLoadOperation::finish(bool failed) {
    _failed = failed;
    _progress = 1.0f;
    _done = true;
    auto completed = std::move(_completed);
    _completed.clear();
    for (auto& fn : completed) guardedCall([&] { fn(*this); });
}

struct SceneLoader::Pending {
    SceneLoadOperationPtr op;
    std::future<Parsed> parsing;  // loads only
    std::string file;
    Scene* scene = nullptr;  // the scene being built (not yet listed as loaded)
    std::unique_ptr<content::SceneBuild> build;
    std::vector<Ref<Behaviour>> behaviours;  // their creation hooks wait for the activation
};

SceneLoader::SceneLoader(World& world) : _world(world) {}

SceneLoader::~SceneLoader() {
    // A worker still parsing is waited for by its future; nothing it holds refers to the World.
}

SceneLoader& SceneLoader::of(World& world) {
    if (auto* loader = world.system<SceneLoader>()) return *loader;
    return *world.addSystem(std::unique_ptr<SceneLoader>(new SceneLoader(world)));
}

SceneLoadOperationPtr SceneLoader::loadSceneAsync(const std::string& name, LoadSceneMode mode) {
    std::string file = "scenes/" + name + ".json";
    std::string normal, error;
    std::error_code ec;
    if (name.empty() || !AssetDatabase::normalizePath(file, normal, error) || normal != file ||
        !std::filesystem::is_regular_file(std::filesystem::path(AssetDatabase::root()) / file, ec)) {
        Log::error("Scene '" + name + "' cannot be loaded: the build has no scene of that name.");
        return nullptr;
    }
    auto pending = std::make_unique<Pending>();
    pending->op = std::make_shared<SceneLoadOperation>(name, mode);
    pending->file = file;
    // Templates loaded by now are not parsed again; the worker gets its own copy of their names.
    auto loaded = AssetDatabase::loadedPaths();
    std::set<std::string, std::less<>> loadedAssets(loaded.begin(), loaded.end());
    pending->parsing =
        std::async(std::launch::async, readAndParse, AssetDatabase::root(), file, std::move(loadedAssets));
    auto op = pending->op;
    _operations.push_back(std::move(pending));
    return op;
}

SceneLoadOperationPtr SceneLoader::unloadSceneAsync(const std::string& name) {
    if (!sceneByName(name)) {
        Log::warning("Scene '" + name + "' cannot be unloaded: it is not loaded.");
        return nullptr;
    }
    auto pending = std::make_unique<Pending>();
    pending->op = std::make_shared<SceneLoadOperation>(name, LoadSceneMode::Additive, true);
    auto op = pending->op;
    _operations.push_back(std::move(pending));
    return op;
}

Scene* SceneLoader::sceneByName(const std::string& name) const {
    Scene* found = nullptr;
    for (Scene* s : _world.loadedScenes())
        if (s->name() == name) found = s;
    return found;
}

bool SceneLoader::setActiveScene(const std::string& name) {
    Scene* scene = sceneByName(name);
    if (!scene) return false;
    Scene* previous = _world.activeScene();
    if (previous == scene) return true;
    SceneHandle before = previous ? _world.handleOf(*previous) : SceneHandle{};
    _world.setActiveScene(*scene);
    notifyActiveChanged(before, _world.handleOf(*scene));
    return true;
}

int SceneLoader::sceneCount() const { return int(_world.loadedScenes().size()); }

int SceneLoader::sceneCountInBuildSettings() {
    std::error_code ec;
    int count = 0;
    for (auto it = std::filesystem::directory_iterator(scenesFolder(), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") ++count;
    return count;
}

int SceneLoader::addSceneLoadedListener(LoadedFn fn) { return _world.addSceneLoadedListener(std::move(fn)); }
void SceneLoader::removeSceneLoadedListener(int id) { _world.removeSceneLoadedListener(id); }

int SceneLoader::addSceneUnloadedListener(UnloadedFn fn) {
    _unloaded.emplace_back(_nextListener, std::move(fn));
    return _nextListener++;
}
void SceneLoader::removeSceneUnloadedListener(int id) {
    std::erase_if(_unloaded, [&](auto& p) { return p.first == id; });
}
int SceneLoader::addActiveSceneChangedListener(ActiveChangedFn fn) {
    _activeChanged.emplace_back(_nextListener, std::move(fn));
    return _nextListener++;
}
void SceneLoader::removeActiveSceneChangedListener(int id) {
    std::erase_if(_activeChanged, [&](auto& p) { return p.first == id; });
}

void SceneLoader::notifyActiveChanged(const SceneHandle& previous, const SceneHandle& next) {
    auto listeners = _activeChanged;  // a listener may add or remove listeners
    for (auto& [id, fn] : listeners) guardedCall([&, &f = fn] { f(previous, next); });
}

void SceneLoader::onSceneUnloaded(World&, const SceneHandle& scene) {
    auto listeners = _unloaded;
    for (auto& [id, fn] : listeners) guardedCall([&, &f = fn] { f(scene); });
}

void SceneLoader::onEndOfFrame(World&) {
    if (_operations.empty()) return;
    double start = now();
    double startCpu = threadCpuNow();
    double deadline = start + _frameBudget;
    // Operations finish in start order; a finished one lets the next use what is left of the budget.
    while (!_operations.empty()) {
        Pending& op = *_operations.front();
        if (!advance(op, start, deadline)) break;
        _operations.erase(_operations.begin());
        if (!_deterministic && now() >= deadline) break;
    }
    _longestSlice = std::max(_longestSlice, now() - start);
    _longestSliceCpu = std::max(_longestSliceCpu, threadCpuNow() - startCpu);
}

bool SceneLoader::advance(Pending& p, double sliceStart, double deadline) {
    SceneLoadOperation& op = *p.op;
    if (op.isUnload()) {
        if (Scene* scene = sceneByName(op.sceneName())) {
            _world.unloadSceneNow(*scene);
            op.finish(false);
        } else {
            op.finish(true);  // unloaded meanwhile by someone else
        }
        return true;
    }
    if (!p.build) {
        if (_deterministic)
            p.parsing.wait();
        else if (p.parsing.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        Parsed parsed = p.parsing.get();
        for (auto& [path, data] : parsed.templates) AssetDatabase::adoptTemplate(path, std::move(data));
        for (auto& prepared : parsed.assets)
            AssetDatabase::adoptAsset(prepared.path, std::move(prepared.asset), prepared.warning);
        if (!parsed.doc) {
            Log::error(parsed.error);
            op.finish(true);
            return true;
        }
        Scene& scene = _world.createScene(op.sceneName(), p.file);
        scene._loaded = false;  // not found by lookups, not unloaded by other loads, until activation
        p.scene = &scene;
        p.build = std::make_unique<content::SceneBuild>(_world, std::move(parsed.doc), p.file);
    }
    if (!p.build->done()) {
        if (!buildSlice(p, deadline)) return false;
        if (p.build->failed()) {
            abandon(p);
            op.finish(true);
            return true;
        }
    }
    op._progress = 0.9f;
    if (!op.allowSceneActivation()) return false;
    // The hooks of a whole scene run at once: give them a slice of their own.
    if (!_deterministic && now() - sliceStart > 0.0005) return false;
    activate(p);
    return true;
}

// Builds pieces until the deadline; true when the build has ended (done or failed).
bool SceneLoader::buildSlice(Pending& p, double deadline) {
    World& w = _world;
    // New objects go to the scene being built, and their behaviours wait in this load's own batch
    // (a batch of the World's open across frames would hold back every other instantiate).
    Scene* previousActive = w._active;
    auto outerBatch = std::move(w._batchBehaviours);
    w._batchBehaviours.clear();
    ++w._batchDepth;
    w._active = p.scene;
    bool more = true;
    int pieces = 0;
    AssetDatabase::OwnerScope owner(p.scene);
    double t = now();
    do {
        more = p.build->step();
        ++pieces;
        double after = now();
        // The estimate follows the dearest recent piece; one stalled by the system fades out.
        _longestPiece = std::min(_frameBudget / 2, std::max(after - t, _longestPiece * 0.95));
        t = after;
    } while (more && (_deterministic ? pieces < _piecesPerSlice : t + _longestPiece < deadline));
    --w._batchDepth;
    for (auto& b : w._batchBehaviours) p.behaviours.push_back(std::move(b));
    w._batchBehaviours = std::move(outerBatch);
    w._active = previousActive && w.sceneByHandle(previousActive->handle()) ? previousActive : nullptr;
    if (!w._active && !w.loadedScenes().empty()) w._active = w.loadedScenes().front();
    p.scene->_loaded = false;
    p.op->_progress = 0.9f * p.build->fraction();
    return !more;
}

void SceneLoader::abandon(Pending& p) {
    p.behaviours.clear();
    if (p.scene && _world.sceneByHandle(p.scene->handle())) _world.unloadSceneNow(*p.scene);
    p.scene = nullptr;
}

void SceneLoader::activate(Pending& p) {
    World& w = _world;
    SceneLoadOperation& op = *p.op;
    Scene& scene = *p.scene;
    Scene* previous = w._active;
    SceneHandle before = previous ? w.handleOf(*previous) : SceneHandle{};
    if (op.mode() == LoadSceneMode::Single)
        for (Scene* s : w.loadedScenes()) w.unloadSceneNow(*s);
    scene._loaded = true;
    if (op.mode() == LoadSceneMode::Single || !w._active) w._active = &scene;
    // The creation and enable hooks of the whole scene, as a scene load runs them (World::endBatch).
    auto outerBatch = std::move(w._batchBehaviours);
    w._batchBehaviours = std::move(p.behaviours);
    p.behaviours.clear();
    ++w._batchDepth;
    w.endBatch();
    w._batchBehaviours = std::move(outerBatch);
    SceneHandle handle = w.handleOf(scene);
    op._scene = handle;
    auto listeners = w._sceneLoaded;
    for (auto& [id, fn] : listeners) guardedCall([&, &f = fn] { f(handle, op.mode()); });
    if (w._active == &scene && !(before == handle)) notifyActiveChanged(before, handle);
    op.finish(false);
}

void SceneLoader::onShutdown(World&) {
    for (auto& p : _operations) {
        if (p->parsing.valid()) p->parsing.wait();
        p->behaviours.clear();
    }
    _operations.clear();
}

}  // namespace host
