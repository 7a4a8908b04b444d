/*
 * Builds sprites in two stages, so that loading stays cheap. The loader registered during static
 * initialisation hands file bytes to decode, which reads the image header and the border chunk and
 * stores the bytes undecoded. The first image() call then fills the mutable pixel cache from those
 * bytes, and releasePixels() empties it for the next round. Whether _encoded holds anything is
 * what tells the two kinds of sprite apart: those from fromImage have no bytes to decode again.
 */
#include "host/ui/Sprite.h"

#include <stb_image.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "host/content/AssetDatabase.h"
#include "host/core/Log.h"
#include "host/core/Registration.h"

namespace host {

HOST_REGISTER_ASSET(Sprite, "Sprite", "Sprite");

namespace {

// The caller guarantees four readable bytes. Going through unsigned char stops a byte such as 0x89
// from being sign-extended over the higher ones; 00 00 01 02 gives 258.
std::uint32_t bigEndian32(const char* p) {
    auto b = [&](int i) { return std::uint32_t(static_cast<unsigned char>(p[i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// Every PNG file under the asset directory is a sprite; materials read their textures themselves.
[[maybe_unused]] const bool kPngLoader = [] {
    // Decoding touches no engine state (a border warning comes back in `error`): a worker may run it.
    AssetDatabase::setLoader(
        ".png",
        [](std::string_view bytes, const std::string& path, std::string& error) {
            // The same string takes errors and warnings, so a valid sprite can come back with text
            // in `error`; a null result is what marks failure.
            return std::unique_ptr<Asset>(Sprite::decode(bytes, path, error, &error));
        },
        true);
    return true;
}();

}  // namespace

// `out` is written only on success, so a caller's defaults survive a missing or malformed chunk.
bool readPngBorder(std::string_view png, SpriteBorder& out) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    static constexpr std::string_view kKey = "sprite.border";
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) return false;
    std::size_t at = 8;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes must
    // remain before the length and type can be read. The checksum is not verified.
    while (at + 12 <= png.size()) {
        std::uint32_t length = bigEndian32(png.data() + at);
        std::string_view type = png.substr(at + 4, 4);
        // The loop condition keeps this subtraction from wrapping; adding `length` to `at` instead
        // could overflow where size_t has 32 bits.
        if (length > png.size() - at - 12) return false;
        std::string_view data = png.substr(at + 8, length);
        if (type == "IDAT" || type == "IEND") return false;  // text chunks that matter come first
        // The size test comes first because it makes the index of the separator valid. Requiring
        // the zero byte rejects longer keywords that merely begin with the key.
        if (type == "tEXt" && data.size() > kKey.size() && data.substr(0, kKey.size()) == kKey &&
            data[kKey.size()] == '\0') {
            std::string text(data.substr(kKey.size() + 1));
            SpriteBorder b;
            char rest = 0;
            // The final %c catches leftovers: "8 8 8 8" yields 4 and is accepted, "8 8 8 8 x"
            // yields 5 and is not. Trailing white space is skipped by the blank before it.
            if (std::sscanf(text.c_str(), "%f %f %f %f %c", &b.left, &b.bottom, &b.right, &b.top, &rest) != 4)
                return false;
            if (b.left < 0 || b.bottom < 0 || b.right < 0 || b.top < 0) return false;
            out = b;
            return true;
        }
        // A 13-byte header chunk at offset 8 moves on to 8 + 12 + 13 = 33.
        at += 12 + std::size_t(length);
    }
    return false;
}

std::unique_ptr<Sprite> Sprite::fromImage(Image image, SpriteBorder border) {
    auto s = std::make_unique<Sprite>();
    s->_width = image.width;
    s->_height = image.height;
    s->_image = std::move(image);
    s->_border = border;
    return s;
}

std::unique_ptr<Sprite> Sprite::decode(std::string_view bytes, const std::string& name, std::string& error,
                                       std::string* warning) {
    // The header is enough for the size; the pixels are decoded when first drawn or read.
    int w = 0, h = 0, channels = 0;
    // stb_image takes the length as an int, so the size is checked before the cast can truncate
    // it.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX) ||
        !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                               &channels) ||
        w <= 0 || h <= 0) {
        error = "not an image that can be decoded";
        return nullptr;
    }
    SpriteBorder border;
    // The result is not needed: on failure the border stays all zero, which means no slicing.
    readPngBorder(bytes, border);
    // A border wider than the image leaves nothing to stretch.
    if (border.left + border.right > float(w) || border.bottom + border.top > float(h)) {
        if (warning)
            *warning = "the sprite border is larger than the image; it is ignored";
        else
            Log::warning(name + ": the sprite border is larger than the image; it is ignored");
        // Both axes are dropped even if only one is too large. Borders that exactly fill the
        // image, such as 20 + 20 on a width of 40, are kept.
        border = {};
    }
    auto s = std::make_unique<Sprite>();
    s->_width = w;
    s->_height = h;
    s->_border = border;
    s->_encoded.assign(bytes);
    s->_name = name;
    return s;
}

const Image& Sprite::image() const {
    if (!_image.empty() || _encoded.empty()) return _image;
    // The size must match what the header gave, because layout may already have used it. After a
    // failure the cache stays empty, so each later call tries again, but the warning is logged
    // once.
    if (!Image::decode(reinterpret_cast<const uint8_t*>(_encoded.data()), _encoded.size(), _image) ||
        _image.width != _width || _image.height != _height) {
        _image = {};
        if (!_brokenLogged) Log::warning(_name + ": the image data cannot be decoded; the sprite is not drawn");
        _brokenLogged = true;
    }
    return _image;
}

void Sprite::releasePixels() const {
    if (!_encoded.empty()) _image = {};
}

}  // namespace host
