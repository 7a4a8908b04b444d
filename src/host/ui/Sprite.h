// Sprites: images for UI images, loaded from PNG files (assets/sprites/*.png) through the asset
// database. Sizes are known for layout without a renderer; the UI system uploads a texture per
// renderer when it first draws the sprite. A sprite from a file keeps the file's bytes and decodes
// its pixels when they are first asked for, and lets them go again once its texture is made: the
// pixels of the twenty shipped sprites are 6.5 MB, their files 0.2 MB.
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

    int width() const { return _width; }
    int height() const { return _height; }
    Vec2 size() const { return {float(_width), float(_height)}; }
    // The part of the texture the sprite covers, in pixels (the whole image).
    UIRect textureRect() const { return {0, 0, size().x, size().y}; }
    const SpriteBorder& border() const { return _border; }
    void setBorder(SpriteBorder border) { _border = border; }
    // The pixels, decoded from the file's bytes on the first call after loading or after
    // releasePixels (on the calling thread; a sprite is used by one thread at a time). Empty, with
    // one warning, when the file's image data turns out to be broken.
    const Image& image() const;
    // Frees the decoded pixels of a sprite from a file (its texture holds them now); image()
    // decodes them again. A sprite made from an image keeps its pixels.
    void releasePixels() const;

private:
    mutable Image _image;
    std::string _encoded;  // the file's bytes; empty for a sprite made from an image
    std::string _name;     // the file, for the warning about broken image data
    mutable bool _brokenLogged = false;
    int _width = 0, _height = 0;
    SpriteBorder _border;
};

// Reads the "sprite.border" text chunk of PNG bytes; false when there is none or it is malformed.
bool readPngBorder(std::string_view png, SpriteBorder& out);

}  // namespace host
