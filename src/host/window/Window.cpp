// SDL2 window backend: window, OpenGL 3.3 core context, GL renderer, events and gamepads.
// Leaves out text input, clipboard, cursors and multiple windows.
#include "host/window/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/core/Log.h"
#include "host/render/GLRenderer.h"
#include "host/window/sdl/SdlContext.h"
#include "host/window/sdl/SdlEvents.h"

namespace host {

// Everything a window owns. The window and context are null while it is closed, and the two
// started flags record which SDL subsystems destroy has to quit.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GLRenderer> renderer;
    sdl::Gamepads pads;
    bool headless = false;
    bool videoStarted = false;
    bool padsStarted = false;
    bool vsyncOn = false;  // the swap interval the driver reports after the last setVsync
    std::vector<WindowEvent> pending;
};

Window::Window() : _impl(std::make_unique<Impl>()) {}

Window::~Window() { destroy(); }

// Opens in dependency order: video, window, context, renderer. A failure at a later step calls
// destroy, which releases what was already made; starting with destroy lets a second call replace
// an open window.
bool Window::create(const WindowConfig& config) {
    destroy();
    Impl& w = *_impl;
    w.headless = config.headless;
    // SDL reads this variable when video starts, so it is set first; a driver already chosen in
    // the environment is kept.
    if (config.headless && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(std::string("[Window::create] Cannot start video: ") + SDL_GetError());
        return false;
    }
    w.videoStarted = true;
    // Gamepads are optional: a machine without the joystick subsystem still plays with keys.
    w.padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

    // SDL wants GL attributes set before the window is created, so they all come first; the reset
    // clears what an earlier create asked for.
    SDL_GL_ResetAttributes();
    sdl::requestContextAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own multisampled target and copies the result, so the window's
    // framebuffer needs neither depth nor samples.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | (config.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    const int x = config.placed ? config.x : int(SDL_WINDOWPOS_CENTERED);
    const int y = config.placed ? config.y : int(SDL_WINDOWPOS_CENTERED);
    w.window = SDL_CreateWindow(config.title.c_str(), x, y, config.width, config.height, flags);
    if (!w.window) {
        Log::error(std::string("[Window::create] Cannot open the window: ") + SDL_GetError());
        destroy();
        return false;
    }
    w.context = SDL_GL_CreateContext(w.window);
    if (!w.context) {
        Log::error(std::string("[Window::create] Cannot create an ") + sdl::contextName() +
                   " context: " + SDL_GetError());
        destroy();
        return false;
    }
    SDL_GL_MakeCurrent(w.window, w.context);
    setVsync(config.vsync && !config.headless ? 1 : 0);
    // In pixels, which on a high-DPI display can exceed the configured size; the renderer needs
    // the pixel count.
    DrawableSize size = drawableSize();
    w.renderer = GLRenderer::create(size.width, size.height, !config.headless, config.samples, config.quality);
    if (!w.renderer) {
        destroy();
        return false;
    }
    w.renderer->setKeepFrames(config.keepFrames);
    Log::info(std::string("[Window::create] ") + SDL_GetCurrentVideoDriver() + " " + std::to_string(size.width) + "x" +
              std::to_string(size.height) + ", " + w.renderer->description());
    return true;
}

// Releases what create made and can run at any stage, even twice: handles are tested and then
// nulled, and the flags cleared. SDL counts subsystem starts, so quitting only what this window
// started leaves other users of SDL running.
void Window::destroy() {
    Impl& w = *_impl;
    if (w.context && w.window) SDL_GL_MakeCurrent(w.window, w.context);
    w.renderer.reset();  // its GL objects go while the context is still current
    w.pads.closeAll();
    if (w.context) SDL_GL_DeleteContext(w.context);
    if (w.window) SDL_DestroyWindow(w.window);
    w.context = nullptr;
    w.window = nullptr;
    if (w.padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (w.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    w.padsStarted = w.videoStarted = false;
}

bool Window::isOpen() const { return _impl->window != nullptr; }

// Appends to out without clearing it. Size changes are handled here because the renderer must
// follow them; the rest goes to sdl::translate.
void Window::pollEvents(std::vector<WindowEvent>& out) {
    Impl& w = *_impl;
    if (!w.window) return;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(w.window, &ww, &wh);
    DrawableSize d = drawableSize();
    // Pixels per window unit: an 800x600 window with a 1600x1200 drawable gives (2, 2). The floor
    // of 1 avoids dividing by zero.
    Vec2 scale{static_cast<float>(d.width) / static_cast<float>(std::max(ww, 1)),
               static_cast<float>(d.height) / static_cast<float>(std::max(wh, 1))};
    Vec2 drawable{static_cast<float>(d.width), static_cast<float>(d.height)};
    Uint32 id = SDL_GetWindowID(w.window);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            DrawableSize now = drawableSize();
            if (w.renderer) w.renderer->resize(now.width, now.height);
            WindowEvent ev;
            ev.type = WindowEventType::Resized;
            ev.width = now.width;
            ev.height = now.height;
            out.push_back(ev);
            continue;
        }
        sdl::translate(e, id, scale, drawable, w.pads, out);
    }
}

void Window::swap() {
    if (_impl->window) SDL_GL_SwapWindow(_impl->window);
}

int Window::framesInFlight() { return _impl->renderer ? _impl->renderer->framesInFlight() : 0; }

void Window::setVsync(int interval) {
    if (!_impl->context) return;
    // A negative interval asks for adaptive vsync, which not every driver has; ordinary vsync is
    // the fallback.
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval < 0) SDL_GL_SetSwapInterval(1);
    // Read back, since the driver may not honour the request; adaptive vsync reports -1 and counts
    // as on.
    _impl->vsyncOn = SDL_GL_GetSwapInterval() != 0;
}

// The stored flag outlives destroy, so the context is checked as well.
bool Window::vsyncOn() const { return _impl->context && _impl->vsyncOn; }

// 0 means unknown: no window, a failed query, or SDL itself reporting no rate.
int Window::refreshRate() const {
    if (!_impl->window) return 0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(_impl->window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

DrawableSize Window::drawableSize() const {
    DrawableSize s;
    if (_impl->window) SDL_GL_GetDrawableSize(_impl->window, &s.width, &s.height);
    return s;
}

bool Window::isHeadless() const { return _impl->headless; }

Renderer* Window::renderer() { return _impl->renderer.get(); }

WindowRect Window::geometry() const {
    WindowRect r;
    if (!_impl->window) return r;
    SDL_GetWindowPosition(_impl->window, &r.x, &r.y);
    SDL_GetWindowSize(_impl->window, &r.width, &r.height);
    return r;
}

void Window::setFullscreen(bool on) {
    // The desktop kind of fullscreen keeps the display's resolution instead of switching modes.
    if (_impl->window) SDL_SetWindowFullscreen(_impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::isFullscreen() const {
    // SDL's desktop flag includes the plain fullscreen bit, so this mask is non-zero for either
    // kind.
    return _impl->window && (SDL_GetWindowFlags(_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Works before any window exists by starting video for the query and stopping it again; video that
// is already running is left alone. It covers display 0, and a failure gives a default rect.
WindowRect Window::usableDisplayArea() {
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
    SDL_Rect r{};
    WindowRect area;
    if (SDL_GetDisplayUsableBounds(0, &r) == 0) area = {r.x, r.y, r.w, r.h};
    if (!started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return area;
}

bool Window::displayAvailable() {
    if (sdl::displayIsAlwaysThere()) return true;
    // With video already running, answer for the driver in use rather than restarting it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* current = SDL_GetCurrentVideoDriver();
        // The offscreen and dummy drivers show nothing, so they do not count as a display.
        return current && std::strcmp(current, "offscreen") != 0 && std::strcmp(current, "dummy") != 0;
    }
    const char* candidates[2] = {};
    int count = 0;
    if (std::getenv("WAYLAND_DISPLAY")) candidates[count++] = "wayland";
    if (std::getenv("DISPLAY")) candidates[count++] = "x11";
    for (int i = 0; i < count; ++i) {
        // Named explicitly, so an SDL_VIDEODRIVER=offscreen in the environment does not answer.
        if (SDL_VideoInit(candidates[i]) == 0) {
            // A driver that starts proves its display is reachable; it is stopped at once so the
            // caller finds video as it was, not running.
            SDL_VideoQuit();
            return true;
        }
    }
    return false;
}

}  // namespace host
