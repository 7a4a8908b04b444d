// Sprites: images for UI images, loaded from PNG files (assets/sprites/*.png) through the asset
// database. The pixels stay in memory, so sizes are known for layout without a renderer; the UI
// system uploads a texture per renderer when it first draws the sprite.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/content/Asset.h"
#include "host/math/Math.h"
#include "host/render/Image.h"
#include "host/ui/UITypes.h"

namespace host {

// Edges of a nine-slice sprite that keep their size when the image is stretched, in sprite pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    bool operator==(const SpriteBorder&) const = default;
};

// One sprite pixel is one canvas unit: sprites are drawn for the 1080 x 1920 reference canvas.
class Sprite final : public Asset {
public:
    Sprite() = default;
    // A sprite made in code (tests, generated images).
    static std::unique_ptr<Sprite> fromImage(Image image, SpriteBorder border = {});
    // Decodes PNG (or any format stb_image reads) and the border of a "sprite.border" text chunk
    // ("left bottom right top" in pixels). Nullptr with `error` set when the bytes are no image;
    // `name` (the file) prefixes the warning about a border larger than the image.
    // With `warning`, a border that does not fit is reported there instead of in the log.
    static std::unique_ptr<Sprite> decode(std::string_view bytes, const std::string& name, std::string& error,
                                          std::string* warning = nullptr);

    int width() const { return _image.width; }
    int height() const { return _image.height; }
    Vec2 size() const { return {float(_image.width), float(_image.height)}; }
    // The part of the texture the sprite covers, in pixels (the whole image).
    UIRect textureRect() const { return {0, 0, size().x, size().y}; }
    const SpriteBorder& border() const { return _border; }
    void setBorder(SpriteBorder border) { _border = border; }
    const Image& image() const { return _image; }

private:
    Image _image;
    SpriteBorder _border;
};

// Reads the "sprite.border" text chunk of PNG bytes; false when there is none or it is malformed.
bool readPngBorder(std::string_view png, SpriteBorder& out);

}  // namespace host
