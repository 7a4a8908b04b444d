#include "GLWindow.h"

#include <SDL2/SDL.h>

#include "host/core/Log.h"

namespace testing_support {

GLWindow openGLWindow(int width, int height) {
    using host::Log;
    GLWindow result;
    std::string lastError;
    const bool hadStderr = Log::stderrEnabled();
    Log::setStderr(false);
    const int sink = Log::addSink([&](const host::LogLine& line) {
        if (line.level == host::LogLevel::Error) lastError = line.text;
    });
    auto window = std::make_unique<host::Window>();
    host::WindowConfig config;
    config.width = width;
    config.height = height;
    config.headless = true;
    config.resizable = false;
    if (window->create(config))
        result.window = std::move(window);
    else
        result.failure = "no OpenGL 3.3 context for headless rendering: " + lastError;
    Log::removeSink(sink);
    Log::setStderr(hadStderr);
    return result;
}

std::unique_ptr<host::Window> GLWindowTest::_window;
std::string GLWindowTest::_failure;

namespace {
// The shared window's context, made current again before each test: a test that opened and closed
// a window of its own in the same process left none current.
SDL_Window* sharedSdlWindow = nullptr;
SDL_GLContext sharedContext = nullptr;
}  // namespace

void GLWindowTest::SetUpTestSuite() {
    if (_window || !_failure.empty()) return;
    GLWindow opened = openGLWindow(kSize, kSize);
    _window = std::move(opened.window);
    _failure = std::move(opened.failure);
    sharedSdlWindow = SDL_GL_GetCurrentWindow();
    sharedContext = SDL_GL_GetCurrentContext();
}

void GLWindowTest::SetUp() {
    SetUpTestSuite();
    if (!_window) GTEST_SKIP() << _failure;
    SDL_GL_MakeCurrent(sharedSdlWindow, sharedContext);
}

}  // namespace testing_support
