// The engine: builds the World and the host's backends (window, renderer, input, physics) from the
// program's options, loads the start scene and runs the frame loop until quit or the frame limit.
//
// Windowed (a display is available and --headless is not given): an SDL window with the GL
// renderer, a real clock, frame pacing by the World's target frame rate and vertical sync, and
// window events routed into input and the pause / focus hooks. Headless: a fixed 1/60 s step and
// nothing drawn, except that --screenshot renders the last frame through the offscreen driver.
#pragma once

#include <memory>

#include "host/app/ProgramOptions.h"
#include "host/scene/World.h"

namespace host {

class Renderer;
class Window;

class Engine {
public:
    explicit Engine(ProgramOptions options);
    ~Engine();

    // Runs to the end; returns the process exit status.
    int run();
    // What run() does before its first frame: sets up the backends and loads the start scene.
    // False (after error lines, with everything torn down) when the run cannot begin; the exit
    // status is then startFailureStatus(). A caller that steps the world itself (a tool, a test)
    // calls this instead of run().
    bool start();
    int startFailureStatus() const { return _setUpFailureStatus; }
    World& world() { return *_world; }
    const ProgramOptions& options() const { return _options; }
    // True once run() chose a real window (false for headless runs).
    bool windowed() const { return _windowed; }

private:
    bool setUp();
    bool setUpInput();
    // Opens the window, or the headless backends; false when nothing usable could be made.
    bool setUpDisplay();
    bool openWindow(bool headless);
    void runHeadless();
    void runWindowed();
    // Writes the --screenshot PNG; false when it was asked for and could not be written.
    bool writeScreenshot();
    void tearDown();

    ProgramOptions _options;
    std::unique_ptr<World> _world;
    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer> _nullRenderer;
    Renderer* _renderer = nullptr;
    bool _windowed = false;
    int _setUpFailureStatus = 1;  // exit status when set-up fails: 2 for an unusable input script
                                  // or asset directory
};

}  // namespace host
