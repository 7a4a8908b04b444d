// The engine: builds the World and the host's backends (window, renderer, input, physics) from the
// program's options, loads the start scene and runs the frame loop until quit or the frame limit.
//
// Windowed (a display is available and --headless is not given): an SDL window with the GL
// renderer, a real clock, frame pacing by the World's target frame rate and vertical sync, and
// window events routed into input and the pause / focus hooks. Headless: a fixed 1/60 s step and
// nothing drawn, except that --screenshot renders the last frame through the offscreen driver, and
// no sound, except that --audio-out renders the mix through the loopback device into a WAV file.
//
// The engine owns its engine context: the World and everything the run keeps (assets, log file
// and captures, data directory, launch options, layers, fonts, singletons, the random service
// seeded by --seed) live in it, so several engines run side by side in one process, on one
// thread or on several. Every call below installs the context for its duration.
//
// run() blocks until the end. A host that owns the loop (a browser's animation frames, an editor)
// drives the same run itself: start(), then step() once per frame while it returns true, then
// finish(); run() is exactly that loop plus frame pacing.
#pragma once

#include <memory>
#include <vector>

#include "host/app/FramePacer.h"
#include "host/app/ProgramOptions.h"
#include "host/scene/World.h"
#include "host/window/WindowEvent.h"
#include "host/window/WindowPlacement.h"

namespace host {

class Renderer;
class Window;
class WindowEventRouter;

class Engine {
public:
    explicit Engine(ProgramOptions options);
    ~Engine();

    // Runs to the end; returns the process exit status.
    int run();

    // Sets up the backends and loads the start scene; false when the run cannot start (finish()
    // then returns the exit status).
    bool start();
    // One frame: the window's input events, the World's frame, and the frame presented. False once
    // the run is over (quit requested, the frame limit reached, or not started).
    bool step();
    // Writes the --screenshot, tears everything down and returns the process exit status.
    int finish();
    // After a windowed step(): sleeps what is left of the frame (FramePacer.h: the World's target
    // frame rate, else the display's refresh rate, unless vertical sync holds the loop). Returns at
    // once in a headless run. A host driving its own loop on the desktop calls it after step().
    void pace();
    // False while the GPU still draws both of the last two frames. A host whose loop is not held
    // back by the swap (a browser's animation frames come on time however slow the GPU is) skips
    // its frame then: otherwise frames pile up unseen, the page freezes for seconds while the GPU
    // catches up, and the game's clock, which counts the short intervals between animation
    // frames, falls far behind the time that passed.
    bool frameDue();

    World& world() { return *_world; }
    EngineContext& context() { return _context; }
    const ProgramOptions& options() const { return _options; }
    // True once run() chose a real window (false for headless runs).
    bool windowed() const { return _windowed; }

private:
    bool setUp();
    bool setUpInput();
    // Opens the window, or the headless backends; false when nothing usable could be made.
    bool setUpDisplay();
    bool openWindow(bool headless);
    // The sound card when windowed, the loopback recorder for --audio-out, else the null device.
    bool setUpAudio();
    // Writes the --screenshot PNG; false when it was asked for and could not be written.
    bool writeScreenshot();
    void tearDown();
    // F11: full screen on and off.
    void toggleFullscreen();
    void rememberWindow();

    ProgramOptions _options;
    EngineContext _context;  // before everything that lives in it
    std::unique_ptr<World> _world;
    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer> _nullRenderer;
    Renderer* _renderer = nullptr;
    bool _windowed = false;
    WindowRect _windowedGeometry;  // the window before it went full screen
    int _setUpFailureStatus = 1;   // exit status when set-up fails: 2 for an unusable input script,
                                   // asset directory or level file
    bool _running = false;         // between a successful start() and the end of the run
    int _status = 1;               // what finish() returns when the run did not start
    int _frame = 0;                // frames stepped
    int _vsync = 0;                // swap interval set on the window
    std::unique_ptr<WindowEventRouter> _router;
    FramePacer _pacer;
    std::vector<WindowEvent> _events;
};

}  // namespace host
