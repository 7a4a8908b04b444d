#include "host/render/Renderer.h"

#include "host/core/Log.h"
#include "host/render/Image.h"

namespace host {

TextureId Renderer::loadTexture(const std::string& path) {
    Image image;
    if (!Image::load(path, image)) {
        Log::warning("[Renderer::loadTexture] Cannot read image '" + path + "'");
        return {};
    }
    return createTexture(image.width, image.height, image.rgba.data(), true);
}

bool Renderer::updateVertices(MeshId, std::span<const Vec3>, std::span<const Vec3>) { return false; }

bool Renderer::saveScreenshot(const std::string& path) {
    Image image;
    if (!readPixels(image.rgba, image.width, image.height) || !image.savePng(path)) {
        Log::warning("[Renderer::saveScreenshot] Cannot write screenshot '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace host
