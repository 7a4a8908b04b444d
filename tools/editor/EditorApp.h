// `hatchway --edit LEVEL`: the level editor's run. An Engine with the editor scene (a camera and
// nothing else) and an EditorView over an EditorSession of the level file; windowed, or headless
// with --input driving it. F5 plays the level as it is in a fresh game (PlayTest.h) drawn in the
// editor's window, F5 again (or the level's result and a second after it) returns to the
// editor; F6 keeps the last completed play test's recording as the level's shipped solution
// (solutions/<name>.txt of the asset directory), after replaying it with the level tools.
#pragma once

#include <memory>
#include <string>

#include "EditorSession.h"
#include "PlayTest.h"
#include "host/app/ProgramOptions.h"

namespace editor {

class EditorView;

class EditorApp {
public:
    explicit EditorApp(host::ProgramOptions options);
    ~EditorApp();

    // Runs to the end (quit, or --frames); the process exit status.
    int run();

    EditorSession& session() { return _session; }

private:
    void startPlayTest(host::Engine& engine);
    void stopPlayTest(host::Engine& engine);
    // Writes the recording as the level's solution; the result line for the status.
    std::string keepAsSolution();

    host::ProgramOptions _options;
    EditorSession _session;
    EditorView* _view = nullptr;  // owned by the editor's world
    std::unique_ptr<PlayTest> _play;
    std::string _recording;      // the last completed play test's script
    std::string _recordedLevel;  // the level text it played
};

// Where the editor keeps the solution of the level `name`: solutions/<name>.txt below the asset
// directory (`assetDir`, or the built-in one).
std::string solutionFile(const std::string& assetDir, const std::string& name);

}  // namespace editor
