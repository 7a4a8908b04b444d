// Shared pieces of the render tests: frames drawn on the process's headless GL window and pixel
// access.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

#include "GLWindow.h"
#include "host/render/RenderFrame.h"
#include "host/render/Renderer.h"

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

inline bool near(Pixel p, Pixel q, int tolerance = 3) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, Pixel p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// sRGB colour as the 8-bit pixel it should come out as when drawn unlit and opaque.
inline Pixel toPixel(host::Color c) {
    auto b = [](float v) { return static_cast<int>(host::clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), 255};
}

// Draws on the process's headless window (GLWindowTest) and reads the frame back.
class GLRenderTest : public testing_support::GLWindowTest {
protected:
    // Renders and reads the frame back into `pixels`.
    void draw(const host::RenderFrame& frame);
    Pixel at(int x, int y) const;
    // Pixels of the rect [x0, x1) x [y0, y1) that differ from `background` by more than `tolerance`.
    int countDiffering(int x0, int y0, int x1, int y1, Pixel background, int tolerance = 8) const;

    // kSize x kSize, camera at the origin looking along +z, one flat sky colour, unlit-friendly.
    static host::RenderFrame plainFrame(host::Color sky = {0.2f, 0.3f, 0.6f});

    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};
