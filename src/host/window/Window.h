// The program's window, its OpenGL context and the GL renderer drawing into it, plus input events.
// Headless windows use the offscreen video driver (EGL) so frames render and read back without a
// display. No platform type appears here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/render/RenderQuality.h"
#include "host/window/WindowEvent.h"
#include "host/window/WindowPlacement.h"

namespace host {

class Renderer;

struct WindowConfig {
    int width = 540;  // window size in screen units; the drawable may be larger on high-DPI screens
    int height = 960;
    std::string title = "Hatchway";
    bool resizable = true;
    bool highDpi = true;
    bool headless = false;
    bool vsync = true;  // ignored when headless
    int samples = 4;    // multisampling of the renderer's frame target at the High tier
    RenderQuality quality = RenderQuality::Auto;
    // Frames stay readable after the swap (a screenshot of a windowed run; see GLRenderer::setKeepFrames).
    bool keepFrames = false;
    // Where to open, in screen units; unset: centred on the display.
    bool placed = false;
    int x = 0, y = 0;
};

struct DrawableSize {
    int width = 0, height = 0;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window with an OpenGL 3.3 core context and creates the renderer. False, with the
    // reason in the log, when the video driver, the context or the renderer cannot be set up.
    // When headless and SDL_VIDEODRIVER is unset, the offscreen driver is selected.
    bool create(const WindowConfig& config);
    void destroy();
    bool isOpen() const;

    // Appends the events that arrived since the last call. A resize also resizes the renderer.
    void pollEvents(std::vector<WindowEvent>& out);
    // Shows the frame the renderer last drew.
    void swap();
    // Frames shown that the GPU is still drawing (see GLRenderer::framesInFlight); 0 when closed.
    int framesInFlight();
    // 0: off, 1: on, -1: adaptive (falls back to on when unsupported).
    void setVsync(int interval);
    // Whether the swap interval in force is on: false when vsync was asked for and the driver
    // refused it (the loop must then hold its own pace, FramePacer.h).
    bool vsyncOn() const;
    // The refresh rate of the display the window is on, in Hz; 0 when the display does not say.
    int refreshRate() const;
    DrawableSize drawableSize() const;
    bool isHeadless() const;
    // The GL renderer of this window's context; nullptr before create() succeeded.
    Renderer* renderer();

    // The window's position and size in screen units (not drawable pixels).
    WindowRect geometry() const;
    void setFullscreen(bool on);
    bool isFullscreen() const;

    // True when a real (non-offscreen) video driver can start: a display server is reachable.
    static bool displayAvailable();
    // The first display's area less task bars and docks, in screen units; starts the video
    // subsystem for the question when it is not running. Empty when there is no display.
    static WindowRect usableDisplayArea();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace host
