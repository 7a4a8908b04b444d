// The scene loader: loads scene files in the background and switches them in, unloads scenes, and
// tells listeners when a scene has been loaded (with its mode), unloaded, or made active. One per
// World, installed as a system on first use (SceneLoader::of).
//
// A load reads and parses its file on a worker thread (the path is resolved on the main thread
// beforehand; the worker touches no World, log or asset state). The objects are then built on the
// main thread, at the end of each frame, in slices that stop once the frame budget is spent, so a
// large scene spreads over several frames instead of stalling one. Objects being built belong to a
// scene that lookups, hooks and rendering do not see yet: their creation and enable hooks run when
// the scene is activated. Activation waits for the operation's allowSceneActivation; a single load
// then unloads every other loaded scene (the persistent one stays) and makes the new one active.
// Operations finish in the order they were started.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/scene/SceneLoadOperation.h"
#include "host/scene/WorldSystem.h"

namespace host {

class Scene;
class World;

class SceneLoader final : public WorldSystem {
public:
    ~SceneLoader() override;

    // The world's loader, installed on first use.
    static SceneLoader& of(World& world);

    // Starts loading `assets/scenes/<name>.json`. nullptr, after an error line, when the build has
    // no such scene.
    SceneLoadOperationPtr loadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads the loaded scene named `name` (the last loaded of that name) at the end of the frame.
    // nullptr, after a warning, when no such scene is loaded.
    SceneLoadOperationPtr unloadSceneAsync(const std::string& name);
    // Makes the loaded scene `name` the active one (notifying the listeners); false when none.
    bool setActiveScene(const std::string& name);
    // The last loaded scene of that name, or null.
    Scene* sceneByName(const std::string& name) const;

    // Loaded scenes, the persistent one not counted.
    int sceneCount() const;
    // Scenes in the build: the scene files in the asset directory's scenes/ folder.
    static int sceneCountInBuildSettings();

    // Scene notices. The loaded notice is the World's (World::addSceneLoadedListener), offered here
    // too so that one listener holder serves all three.
    using LoadedFn = std::function<void(const SceneHandle&, LoadSceneMode)>;
    using UnloadedFn = std::function<void(const SceneHandle&)>;
    using ActiveChangedFn = std::function<void(const SceneHandle& previous, const SceneHandle& next)>;
    int addSceneLoadedListener(LoadedFn fn);
    void removeSceneLoadedListener(int id);
    int addSceneUnloadedListener(UnloadedFn fn);
    void removeSceneUnloadedListener(int id);
    int addActiveSceneChangedListener(ActiveChangedFn fn);
    void removeActiveSceneChangedListener(int id);

    // Main-thread time one frame may spend building, in seconds (at least one piece is built). A
    // slice stops early when the next piece, judged by the longest one so far, would overrun it.
    void setFrameBudget(double seconds) { _frameBudget = seconds; }
    double frameBudget() const { return _frameBudget; }
    // Deterministic mode, for headless runs whose log must repeat: a parse is waited for at the
    // first end of frame after the request, and a slice builds a fixed number of pieces instead of
    // filling a time budget. Loads then take the same frames on every machine.
    void setDeterministic(bool on, int piecesPerSlice = 64) {
        _deterministic = on;
        _piecesPerSlice = piecesPerSlice > 0 ? piecesPerSlice : 1;
    }
    // The longest main-thread slice so far (building or activating), in seconds of wall time, and
    // the longest in the main thread's own processor time (which leaves out time the system gave
    // to other programs; where the platform cannot tell, it is wall time too).
    double longestSlice() const { return _longestSlice; }
    double longestSliceCpu() const { return _longestSliceCpu; }
    bool busy() const { return !_operations.empty(); }

    void onEndOfFrame(World& world) override;
    void onSceneUnloaded(World& world, const SceneHandle& scene) override;
    void onShutdown(World& world) override;

private:
    struct Pending;

    explicit SceneLoader(World& world);
    void notifyActiveChanged(const SceneHandle& previous, const SceneHandle& next);
    // Works on the oldest operation; true when it is finished and may be dropped.
    bool advance(Pending& op, double start, double deadline);
    bool buildSlice(Pending& op, double deadline);
    void activate(Pending& op);
    void abandon(Pending& op);

    World& _world;
    std::vector<std::unique_ptr<Pending>> _operations;  // in start order
    std::vector<std::pair<int, UnloadedFn>> _unloaded;
    std::vector<std::pair<int, ActiveChangedFn>> _activeChanged;
    int _nextListener = 1;
    double _frameBudget = 0.003;  // with the piece estimate, keeps a slice well under 4 ms
    double _longestSlice = 0.0;
    double _longestSliceCpu = 0.0;
    double _longestPiece = 0.0;  // seconds; what the next piece is expected to cost at most
    bool _deterministic = false;
    int _piecesPerSlice = 64;
};

}  // namespace host
