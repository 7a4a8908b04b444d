/*
 * Renders frames, copies them into a byte buffer and examines single pixels there, so lookups see
 * whatever frame was read back last.
 */
#include "RenderTestSupport.h"

using namespace host;

void GLRenderTest::draw(const RenderFrame& frame) {
    renderer().render(frame);
    ASSERT_TRUE(renderer().readPixels(pixels, width, height));
}

Pixel GLRenderTest::at(int x, int y) const {
    // Outside the frame each channel is -1, a value no byte can hold.
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1, -1};
    // Rows are packed at four bytes a pixel: with width 100, (2, 1) starts at byte (100 + 2) * 4 =
    // 408.
    const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

int GLRenderTest::countDiffering(int x0, int y0, int x1, int y1, Pixel background, int tolerance) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!near(at(x, y), background, tolerance)) ++n;
    return n;
}

RenderFrame GLRenderTest::plainFrame(Color sky) {
    RenderFrame f;
    f.viewportWidth = kSize;
    f.viewportHeight = kSize;
    f.camera.position = {0, 0, 0};
    f.camera.rotation = Quat::identity();
    f.camera.fovDegrees = 60;
    f.sky = {sky, sky, sky};
    return f;
}
