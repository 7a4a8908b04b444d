/*
 * Holds the active texture as an unowned pointer in the current engine context's state, which
 * setActive writes and active reads.
 */
#include "host/graphics/RenderTexture.h"

#include <algorithm>

#include "host/context/EngineContext.h"

namespace host {

namespace {
struct ActiveRenderTexture {
    RenderTexture* texture = nullptr;
};
}  // namespace

// Sizes below 1 are raised to 1: 0 x -5 becomes 1 x 1.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _depthBits(depthBits) {}

RenderTexture::~RenderTexture() {
    // Another texture that is active stays so.
    if (active() == this) setActive(nullptr);
}

// Size, depth and active status stay as they were.
void RenderTexture::release() { _pixels = Image{}; }

RenderTexture* RenderTexture::active() { return EngineContext::current().state<ActiveRenderTexture>().texture; }

void RenderTexture::setActive(RenderTexture* texture) {
    EngineContext::current().state<ActiveRenderTexture>().texture = texture;
}

}  // namespace host
