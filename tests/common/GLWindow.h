// Headless windows with an OpenGL 3.3 context, for the tests that draw through the real driver.
// A test skips with the reason when the machine cannot make a context.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/render/Renderer.h"
#include "host/window/Window.h"

namespace testing_support {

struct GLWindow {
    std::unique_ptr<host::Window> window;  // null when none could be opened
    std::string failure;                   // then why, for GTEST_SKIP
};

// A headless window of `width` x `height` pixels that keeps its size. The driver's complaints go
// into `failure` instead of to stderr.
GLWindow openGLWindow(int width, int height);

// One kSize x kSize window for the whole test process, opened by the first test that needs it and
// kept to the end (opening a context is slow). Every test skips with the reason when it cannot open.
class GLWindowTest : public ::testing::Test {
public:
    static constexpr int kSize = 96;
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    host::Renderer& renderer() { return *_window->renderer(); }

    static std::unique_ptr<host::Window> _window;
    static std::string _failure;
};

}  // namespace testing_support
