// An asynchronous scene operation (a load or an unload) as its requester sees it: progress, the
// activation switch, the done flag and a completion notice. The SceneLoader (SceneLoader.h) drives
// it; everything here is read and called on the main thread.
//
// Progress of a load: 0 while the file is read and parsed, rising to 0.9 while its objects are
// built, 0.9 while it waits for activation, 1 once it is activated (or has failed) and done. An
// unload goes from 0 to 1 when it is carried out.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/scene/Scene.h"

namespace host {

class SceneLoadOperation {
public:
    using Completed = std::function<void(SceneLoadOperation&)>;

    SceneLoadOperation(std::string sceneName, LoadSceneMode mode, bool unload = false)
        : _sceneName(std::move(sceneName)), _mode(mode), _unload(unload) {}

    const std::string& sceneName() const { return _sceneName; }
    LoadSceneMode mode() const { return _mode; }
    bool isUnload() const { return _unload; }

    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    // True when the operation ended without doing its work (a broken scene file, say); it is done.
    bool failed() const { return _failed; }

    // While off, a built scene waits at progress 0.9 and is not switched in. On by default.
    bool allowSceneActivation() const { return _allowSceneActivation; }
    void setAllowSceneActivation(bool allow) { _allowSceneActivation = allow; }

    // Called once when the operation is done; at once (within the call) when it already is.
    void onCompleted(Completed fn) {
        if (_done) {
            fn(*this);
            return;
        }
        _completed.push_back(std::move(fn));
    }

    // The scene it loaded, once done; invalid before or after a failure.
    const SceneHandle& scene() const { return _scene; }

private:
    friend class SceneLoader;

    // Marks it done and runs the completion notices; one that throws is logged, the rest run.
    void finish(bool failed);

    std::string _sceneName;
    LoadSceneMode _mode;
    bool _unload;
    float _progress = 0.0f;
    bool _done = false;
    bool _failed = false;
    bool _allowSceneActivation = true;
    SceneHandle _scene;
    std::vector<Completed> _completed;
};

using SceneLoadOperationPtr = std::shared_ptr<SceneLoadOperation>;

}  // namespace host
