#include "host/app/Engine.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "host/app/FramePacer.h"
#include "host/app/WindowMemory.h"
#include "host/app/WindowEventRouter.h"
#include "host/audio/AudioSystem.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/core/Log.h"
#include "host/files/Files.h"
#include "host/graphics/RenderSystem.h"
#include "host/input/InputSystem.h"
#include "host/platform/Platform.h"
#include "host/render/NullRenderer.h"
#include "host/scene/SceneLoader.h"
#include "host/window/Window.h"

namespace host {

namespace {
constexpr double kHeadlessStep = 1.0 / 60.0;
// While the window is hidden nothing is seen, so the loop idles at this rate at most.
constexpr int kHiddenFrameRate = 30;
// Frames per second of a --audio-out recording: 800 frames per 1/60 s step.
constexpr int kAudioOutRate = 48000;
// Frames the GPU may still owe before a host-driven loop skips one (see frameDue).
constexpr int kFramesInFlight = 2;

int vsyncInterval(const Time& t) { return std::clamp(t.vSyncCount, 0, 4); }
}  // namespace

Engine::Engine(ProgramOptions options) : _options(std::move(options)), _context(_options.seed) {
    EngineContext::Scope scope(_context);
    setLaunchOptions(_options);
}

Engine::~Engine() {
    EngineContext::Scope scope(_context);
    tearDown();
}

bool Engine::setUp() {
    if (!_options.logFile.empty() && !Log::openFile(_options.logFile)) {
        Log::error("Cannot open the log file '" + _options.logFile + "'.");
        return false;
    }
    if (!_options.dataDir.empty()) {
        // Refused like a wrong command line: a run whose progress would silently not be saved.
        std::error_code error;
        if (!Files::checkWritableDirectory(_options.dataDir, error)) {
            Log::error("--data-dir '" + _options.dataDir + "' cannot be used: " + error.message());
            _setUpFailureStatus = 2;
            return false;
        }
        Files::setPersistentDataPath(_options.dataDir);
    }
    if (!_options.assetDir.empty()) {
        if (!Files::isDirectory(_options.assetDir)) {
            Log::error("The asset directory '" + _options.assetDir + "' does not exist.");
            _setUpFailureStatus = 2;
            return false;
        }
        AssetDatabase::setRoot(_options.assetDir);
    }
    if (!_options.levelFile.empty() && !Files::exists(_options.levelFile)) {
        Log::error("The level file '" + _options.levelFile + "' does not exist.");
        _setUpFailureStatus = 2;
        return false;
    }
    std::string platformError;
    std::unique_ptr<Platform> platform = Platform::create(_options.platform, platformError);
    if (!platform) Log::warning("[Engine::setUp] --platform: " + platformError + "; running as the desktop");
    Platform::install(std::move(platform));
    _world = std::make_unique<World>(_context);
    _world->setSceneLoader(&loadSceneFile);
    if (!setUpInput() || !setUpDisplay() || !setUpAudio()) return false;
    RenderSystem::of(*_world).setRenderer(_renderer);
    InputSystem::install(*_world).feed().resize(_renderer->width(), _renderer->height());
    _world->setClock(_windowed ? std::unique_ptr<Clock>(std::make_unique<RealClock>())
                               : std::make_unique<FixedStepClock>(kHeadlessStep));
    // Headless runs repeat their log: background scene loads take the same frames every time.
    if (!_windowed) SceneLoader::of(*_world).setDeterministic(true);
    return true;
}

bool Engine::setUpInput() {
    InputSystem& input = InputSystem::install(*_world);
    if (_options.inputFile.empty()) return true;
    ScriptParseResult script = ScriptedInput::load(_options.inputFile);
    if (!script) {
        Log::error(script.error);
        _setUpFailureStatus = 2;  // like a wrong command line: the run is refused, not attempted
        return false;
    }
    input.setScript(std::move(*script.script));
    return true;
}

bool Engine::setUpDisplay() {
    if (!_options.headless) {
        if (Window::displayAvailable() && openWindow(false)) {
            _windowed = true;
            return true;
        }
        std::puts("No display available: running headless.");
        std::fflush(stdout);
        Log::info("No display available: running headless.");
    }
    // Headless runs draw only for a screenshot; the offscreen driver needs no display.
    if (!_options.screenshot.empty() && openWindow(true)) return true;
    if (!_options.screenshot.empty())
        Log::warning("[Engine::setUpDisplay] No OpenGL context for the screenshot; it shows the sky colour only.");
    _nullRenderer = _options.width > 0 ? std::make_unique<NullRenderer>(_options.width, _options.height)
                                       : std::make_unique<NullRenderer>();
    _renderer = _nullRenderer.get();
    return true;
}

bool Engine::openWindow(bool headless) {
    auto window = std::make_unique<Window>();
    WindowConfig config;
    config.headless = headless;
    config.vsync = true;
    config.quality = _options.quality;
    config.keepFrames = !_options.screenshot.empty();  // read after the last frame was shown
    if (_options.width > 0) {
        config.width = _options.width;
        config.height = _options.height;
    } else if (!headless) {
        // A portrait window that fits the display, or where the player left it.
        const WindowRect usable = Window::usableDisplayArea();
        const std::optional<WindowRect> saved = WindowMemory::load();
        const WindowRect r = saved ? WindowPlacement::restore(*saved, config.width, config.height, usable)
                                   : WindowPlacement::fit(config.width, config.height, usable);
        config.width = r.width;
        config.height = r.height;
        config.placed = usable.width > 0;
        config.x = r.x;
        config.y = r.y;
    }
    if (!window->create(config)) return false;
    _window = std::move(window);
    _renderer = _window->renderer();
    return true;
}

bool Engine::setUpAudio() {
    AudioSystem& audio = AudioSystem::of(*_world);
    if (!_options.audioOut.empty()) {
        std::unique_ptr<AudioDevice> loopback = openLoopbackAudioDevice(kAudioOutRate);
        if (!loopback) {
            Log::error(
                "[Engine::setUpAudio] OpenAL Soft's loopback device is not available; no audio file is written.");
            return false;
        }
        audio.setDevice(std::move(loopback));
        return audio.record(_options.audioOut);
    }
    if (!_windowed) return true;  // the null device keeps time
    if (std::unique_ptr<AudioDevice> device = openOpenALDevice()) {
        audio.setDevice(std::move(device));
        return true;
    }
    Log::info("[Engine::setUpAudio] No audio device could be opened; playing without sound.");
    return true;
}

bool Engine::step() {
    if (!_running) return false;
    EngineContext::Scope scope(_context);
    if (_options.frames >= 0 && _frame >= _options.frames) return _running = false;
    RenderSystem& render = _world->render();
    if (_router) {
        _events.clear();
        _window->pollEvents(_events);
        for (const WindowEvent& e : _events) {
            if (e.type == WindowEventType::KeyDown && e.key == "F11" && !e.repeat) toggleFullscreen();
            _router->route(e);
        }
        if (_world->quitRequested()) return _running = false;
    } else if (_window && _frame + 1 == _options.frames) {
        render.setDrawing(true);  // headless with a screenshot: only the last frame is drawn
    }
    _world->step();
    ++_frame;
    if (_world->quitRequested()) return _running = false;
    if (_windowed) {
        _window->swap();
        int vsync = vsyncInterval(_world->time());
        if (vsync != _vsync) _window->setVsync(_vsync = vsync);
    }
    return _running = _options.frames < 0 || _frame < _options.frames;
}

bool Engine::frameDue() { return !_window || _window->framesInFlight() < kFramesInFlight; }

void Engine::pace() {
    if (!_windowed) return;
    const Time& t = _world->time();
    if (_router->hidden()) {
        int rate = t.targetFrameRate > 0 ? std::min(t.targetFrameRate, kHiddenFrameRate) : kHiddenFrameRate;
        _pacer.pace(rate, false);
    } else {
        // The swap interval the driver took, not the one asked for: a refused vsync must not
        // leave the loop unpaced.
        _pacer.pace(t.targetFrameRate, _vsync != 0 && _window->vsyncOn(), _window->refreshRate());
    }
}

bool Engine::writeScreenshot() {
    if (_options.screenshot.empty()) return true;
    if (!_renderer->saveScreenshot(_options.screenshot)) return false;
    Log::info("[Engine::writeScreenshot] " + _options.screenshot);
    return true;
}

void Engine::toggleFullscreen() {
    if (!_window->isFullscreen()) _windowedGeometry = _window->geometry();
    _window->setFullscreen(!_window->isFullscreen());
}

// The size and position the player gave the window (before full screen) are kept for the next
// start; a --size run leaves them alone.
void Engine::rememberWindow() {
    if (!_windowed || !_window || _options.width > 0) return;
    const WindowRect r = _window->isFullscreen() ? _windowedGeometry : _window->geometry();
    if (r.width > 0 && r.height > 0) WindowMemory::save(r);
}

void Engine::tearDown() {
    rememberWindow();
    _running = false;
    _router.reset();
    if (_world) {
        _world->quit();
        RenderSystem::of(*_world).setRenderer(nullptr);
        _world.reset();
    }
    _renderer = nullptr;
    _nullRenderer.reset();
    _window.reset();
    Log::closeFile();
}

bool Engine::start() {
    if (_running || _world) return _running;
    EngineContext::Scope scope(_context);
    if (!setUp()) {
        _status = _setUpFailureStatus;
        tearDown();
        return false;
    }
    if (!_world->loadScene(_options.scene)) {
        _status = 1;
        tearDown();
        return false;
    }
    if (_windowed) {
        _router = std::make_unique<WindowEventRouter>(*_world);
        _window->setVsync(_vsync = vsyncInterval(_world->time()));
    } else {
        // With a known last frame only that one is drawn; otherwise the final state is drawn at the end.
        _world->render().setDrawing(false);
    }
    _frame = 0;
    _running = true;
    return true;
}

int Engine::finish() {
    if (!_world) return _status;
    EngineContext::Scope scope(_context);
    RenderSystem& render = _world->render();
    if (!_windowed && _window && !render.drawing()) {
        render.setDrawing(true);
        render.onRender(*_world);
    }
    bool shot = writeScreenshot();
    bool sound = AudioSystem::of(*_world).finishRecording();
    tearDown();
    return _status = shot && sound ? 0 : 1;
}

}  // namespace host
