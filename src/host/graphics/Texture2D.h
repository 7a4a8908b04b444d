// Textures in memory with pixel access: blocks read from the active render texture, got and set,
// and encoded as PNG. Pixel rects here use texture coordinates: (x, y) is the lower-left corner,
// y grows upwards. The pixels are RGBA whatever the format; the format says which channels count
// (RGB24 ignores alpha and encodes without it).
#pragma once

#include <cstdint>
#include <vector>

#include "host/math/Math.h"
#include "host/render/Image.h"
#include "host/render/RenderFrame.h"

namespace host {

enum class TextureFormat { RGB24, ARGB32, RGBA32 };

class Texture2D {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);
    // A texture over an image's pixels.
    static Texture2D fromImage(Image image, TextureFormat format = TextureFormat::RGBA32);

    int width() const { return _image.width; }
    int height() const { return _image.height; }
    TextureFormat format() const { return _format; }
    bool mipChain() const { return _mipChain; }
    const Image& image() const { return _image; }

    // The pixel at (x, y) as a colour in 0..1; coordinates outside are clamped to the edge. Opaque
    // black for an empty texture.
    Color getPixel(int x, int y) const;
    // Sets the pixel at (x, y); false (nothing changed) outside the texture.
    bool setPixel(int x, int y, Color color);
    // RGBA bytes of the block, bottom row first; the block is clipped to the texture.
    std::vector<std::uint8_t> getPixels(int x, int y, int blockWidth, int blockHeight) const;
    // Writes RGBA bytes (bottom row first) into the block; false when the sizes disagree.
    bool setPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<std::uint8_t>& rgba);
    // Copies `source` of the active render texture to (destX, destY) here; false, with nothing
    // copied, when no render texture is active or it has not been rendered into.
    bool readPixels(const Rect& source, int destX, int destY);
    // Marks the pixel changes done; counts the changes (a renderer would upload here).
    void apply() { ++_version; }
    std::uint64_t version() const { return _version; }

    std::vector<std::uint8_t> encodeToPNG() const;

private:
    Image _image;
    TextureFormat _format;
    bool _mipChain;
    std::uint64_t _version = 0;
};

}  // namespace host
