/*
 * Keeps an RGBA image in memory and offers pixel and block access to it with y growing upwards,
 * while the rows are stored top first. Pixel and block access goes through offsetOf, which does
 * the flip, so blocks pass between textures bottom row first. Writing pixels leaves the version
 * alone; that moves only with apply().
 */
#include "host/graphics/Texture2D.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

#include "host/graphics/RenderTexture.h"

namespace host {

namespace {
// Image rows run from the top; texture rows from the bottom.
std::size_t offsetOf(const Image& img, int x, int y) {
    // In an image 8 wide and 4 high, (2, 0) lies in stored row 3, at byte (3 * 8 + 2) * 4 = 104.
    return (std::size_t(img.height - 1 - y) * std::size_t(img.width) + std::size_t(x)) * 4;
}
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : _format(format), _mipChain(mipChain) {
    _image.width = std::max(width, 0);
    _image.height = std::max(height, 0);
    _image.rgba.assign(std::size_t(_image.width) * std::size_t(_image.height) * 4, 0);
}

Texture2D Texture2D::fromImage(Image image, TextureFormat format) {
    Texture2D t(0, 0, format, false);
    t._image = std::move(image);
    return t;
}

Color Texture2D::getPixel(int x, int y) const {
    if (_image.empty()) return {0, 0, 0, 1};
    const std::uint8_t* p =
        &_image.rgba[offsetOf(_image, std::clamp(x, 0, width() - 1), std::clamp(y, 0, height() - 1))];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Texture2D::setPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return false;
    std::uint8_t* p = &_image.rgba[offsetOf(_image, x, y)];
    // Clamps before scaling, so out-of-range colours can't wrap around in a byte; 0.5 becomes
    // 127.5 and rounds to 128.
    auto byte = [](float v) { return std::uint8_t(std::lround(clamp01(v) * 255.0f)); };
    p[0] = byte(color.r);
    p[1] = byte(color.g);
    p[2] = byte(color.b);
    p[3] = byte(color.a);
    return true;
}

std::vector<std::uint8_t> Texture2D::getPixels(int x, int y, int w, int h) const {
    int x0 = std::clamp(x, 0, width()), y0 = std::clamp(y, 0, height());
    // The far edge never falls below the near one, so a block wholly outside or of negative size
    // comes back empty. With x = -2 and w = 4 the columns are 0 and 1, so the result can be
    // smaller than w * h * 4.
    int x1 = std::clamp(x + w, x0, width()), y1 = std::clamp(y + h, y0, height());
    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(x1 - x0) * std::size_t(y1 - y0) * 4);
    for (int row = y0; row < y1; ++row) {
        const std::uint8_t* p = &_image.rgba[offsetOf(_image, x0, row)];
        out.insert(out.end(), p, p + std::size_t(x1 - x0) * 4);
    }
    return out;
}

bool Texture2D::setPixels(int x, int y, int w, int h, const std::vector<std::uint8_t>& rgba) {
    // Negative sizes are refused before the casts, which would turn them into huge unsigned
    // numbers. Unlike getPixels, nothing is clipped here: a block that sticks out is refused
    // whole.
    if (w < 0 || h < 0 || rgba.size() != std::size_t(w) * std::size_t(h) * 4) return false;
    if (x < 0 || y < 0 || x + w > width() || y + h > height()) return false;
    for (int row = 0; row < h; ++row)
        std::copy_n(&rgba[std::size_t(row) * std::size_t(w) * 4], std::size_t(w) * 4,
                    &_image.rgba[offsetOf(_image, x, y + row)]);
    return true;
}

bool Texture2D::readPixels(const Rect& source, int destX, int destY) {
    RenderTexture* rt = RenderTexture::active();
    if (!rt || rt->pixels().empty()) return false;
    Texture2D from = fromImage(rt->pixels());
    int sx = int(std::floor(source.x)), sy = int(std::floor(source.y));
    int sw = int(source.w), sh = int(source.h);
    // Clip the block to both textures.
    sw = std::min({sw, from.width() - sx, width() - destX});
    // Only the right and top sides are clipped: a 20 pixel block at x = 90 of a 100 pixel source
    // shrinks to 10. A negative origin is refused below, not shifted.
    sh = std::min({sh, from.height() - sy, height() - destY});
    if (sx < 0 || sy < 0 || destX < 0 || destY < 0 || sw <= 0 || sh <= 0) return false;
    return setPixels(destX, destY, sw, sh, from.getPixels(sx, sy, sw, sh));
}

std::vector<std::uint8_t> Texture2D::encodeToPNG() const {
    if (_image.empty()) return {};
    std::vector<std::uint8_t> out;
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    if (_format == TextureFormat::RGB24) {
        std::vector<std::uint8_t> rgb;
        rgb.reserve(std::size_t(width()) * std::size_t(height()) * 3);
        // Drops the fourth byte of each pixel, as the encoder is told 3 channels and a row stride
        // of width * 3.
        for (std::size_t i = 0; i < _image.rgba.size(); i += 4)
            rgb.insert(rgb.end(), &_image.rgba[i], &_image.rgba[i] + 3);
        stbi_write_png_to_func(sink, &out, width(), height(), 3, rgb.data(), width() * 3);
    } else {
        stbi_write_png_to_func(sink, &out, width(), height(), 4, _image.rgba.data(), width() * 4);
    }
    return out;
}

}  // namespace host
