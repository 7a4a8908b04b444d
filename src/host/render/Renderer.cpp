#include "host/render/Renderer.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "host/core/Log.h"
#include "host/render/Image.h"
#ifndef __EMSCRIPTEN__
#include "host/render/PngWriter.h"
#endif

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

bool Renderer::readPixelRows(int& width, int& height, const PixelRow& row) {
    std::vector<uint8_t> rgba;
    if (!readPixels(rgba, width, height)) return false;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        if (!row(rgba.data() + stride * static_cast<std::size_t>(y))) return false;
    return true;
}

#ifdef __EMSCRIPTEN__
bool Renderer::saveScreenshot(const std::string& path) {
    Image image;
    if (!readPixels(image.rgba, image.width, image.height) || !image.savePng(path)) {
        Log::warning("[Renderer::saveScreenshot] Cannot write screenshot '" + path + "'");
        return false;
    }
    return true;
}
#else
// Rows go from the renderer through the encoder into the file as they come: neither the frame nor
// its PNG is held whole (2 MB of a 540 x 960 frame, at the peak of a cold start's memory). The
// file is made with the first row, and removed again when the writing fails.
bool Renderer::saveScreenshot(const std::string& path) {
    std::ofstream file;
    std::unique_ptr<PngWriter> png;
    int width = 0, height = 0;
    bool ok = readPixelRows(width, height, [&](const uint8_t* rgba) {
        if (!png) {
            file.open(path, std::ios::binary | std::ios::trunc);
            if (!file) return false;
            png = std::make_unique<PngWriter>(width, height, [&file](const uint8_t* bytes, std::size_t size) {
                file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
                return static_cast<bool>(file);
            });
        }
        return png->row(rgba);
    });
    ok = ok && png && png->finish();
    const bool made = file.is_open();
    file.close();
    if (!ok || !file) {
        if (made) std::remove(path.c_str());
        Log::warning("[Renderer::saveScreenshot] Cannot write screenshot '" + path + "'");
        return false;
    }
    return true;
}
#endif

}  // namespace host
