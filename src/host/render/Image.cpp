/*
 * Turns encoded image bytes into RGBA8 pixels, and pixels back into PNG. Reading goes from load
 * through decode to adopt, which copies stb_image's buffer into the Image; saving goes from
 * savePng through encodePng, which picks the encoder by platform. Failure shows as a false return
 * or an empty vector, and a failed read also resets the target image.
 */
#include "host/render/Image.h"

#include <stb_image.h>
#ifdef __EMSCRIPTEN__
#include <stb_image_write.h>
#else
#include "host/render/PngWriter.h"
#endif

#include <climits>
#include <fstream>
#include <iterator>

namespace host {

namespace {
// Consumes `pixels`: they are copied into `out` and then freed here, so the caller must not touch
// them afterwards. Null is stb_image's failure result.
bool adopt(stbi_uc* pixels, int w, int h, Image& out) {
    out = {};
    if (!pixels) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

#ifdef __EMSCRIPTEN__
// stb_image_write may deliver the file in several pieces, so each one is appended.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
#endif
}  // namespace

bool Image::load(const std::string& path, Image& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out = {};
        return false;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes.data(), bytes.size(), out);
}

bool Image::decode(const uint8_t* bytes, std::size_t size, Image& out) {
    // stb_image takes the length as an int, so larger sizes are refused before the cast below.
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        out = {};
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // stb_image's vertical flip is a switch; make sure rows stay top first whoever set it. Scene
    // loads decode images on a worker too: there, set this thread's own switch, not the shared one.
#ifdef __EMSCRIPTEN__
    stbi_set_flip_vertically_on_load(0);
#else
    stbi_set_flip_vertically_on_load_thread(0);
#endif
    // The final 4 forces four channels whatever the source holds; adopt's byte count depends on
    // it.
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    return adopt(pixels, w, h, out);
}

std::vector<uint8_t> Image::encodePng() const {
    std::vector<uint8_t> out;
    if (empty() || rgba.size() < static_cast<std::size_t>(width) * height * 4) return out;
#ifdef __EMSCRIPTEN__
    stbi_flip_vertically_on_write(0);
    stbi_write_png_compression_level = 2;
    stbi_write_png_to_func(appendBytes, &out, width, height, 4, rgba.data(), width * 4);
#else
    out = encodePngRgba(rgba.data(), width, height);
#endif
    return out;
}

bool Image::savePng(const std::string& path) const {
    std::vector<uint8_t> png = encodePng();
    if (png.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

}  // namespace host
