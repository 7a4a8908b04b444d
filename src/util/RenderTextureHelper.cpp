/*
 * Walks the texture in steps, copying one column at a time into a texture one pixel wide and
 * counting its matching pixels after a wait for the end of the frame. The share of matches goes to
 * the callback once the last column is done.
 */
#include "util/RenderTextureHelper.h"

#include <cmath>
#include <limits>

#include "host/core/Log.h"
#include "host/graphics/Texture2D.h"

namespace Vantor {

host::Routine RenderTextureHelper::getMatchRatio(host::RenderTexture& rt, float testOffset, host::Color testColor,
                                                 int testPixelInterval, std::function<void(float)> callback) {
    if (testPixelInterval < 1) {
        host::Log::error("[RenderTextureHelper::getMatchRatio] testPixelInterval must be at least 1!");
        co_return;
    }
    const int width = rt.width(), height = rt.height();
    // With width 100, offset 0.25 and interval 10, the columns read are 25, 35, 45, 55 and 65,
    // since columnEnd is 75 and exclusive. An offset of 0.5 leaves no column.
    int column = int(std::floor(testOffset * float(width)));
    const int columnEnd = int(std::floor((1.0f - testOffset) * float(width)));
    const int rowStart = int(std::floor(testOffset * float(height)));
    const int rowEnd = int(std::floor((1.0f - testOffset) * float(height)));
    int matches = 0, tests = 0;
    host::Texture2D columnTexture(1, height, host::TextureFormat::RGBA32, false);
    while (column < columnEnd) {
        // The active render texture is shared state, so it is put back before the routine
        // suspends; otherwise code running in between would find rt active.
        host::RenderTexture* previous = host::RenderTexture::active();
        host::RenderTexture::setActive(&rt);
        columnTexture.readPixels(host::Rect{float(column), 0.0f, 1.0f, float(height)}, 0, 0);
        columnTexture.apply();
        host::RenderTexture::setActive(previous);
        co_await host::WaitForEndOfFrame{};
        for (int row = rowStart; row < rowEnd; row += testPixelInterval) {
            host::Color c = columnTexture.getPixel(0, row);
            float difference =
                std::fabs(c.r - testColor.r) + std::fabs(c.g - testColor.g) + std::fabs(c.b - testColor.b);
            if (difference < 0.01f) ++matches;
            ++tests;
        }
        column += testPixelInterval;
    }
    float ratio = tests > 0 ? float(matches) / float(tests) : std::numeric_limits<float>::quiet_NaN();
    if (callback) callback(ratio);
    co_await host::nextFrame();
}

}  // namespace Vantor
