#include "host/render/Image.h"

#include <stb_image.h>
#ifdef __EMSCRIPTEN__
#include <stb_image_write.h>
#else
#include <zlib.h>
#endif

#include <array>
#include <climits>
#include <fstream>
#include <iterator>

namespace host {

namespace {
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
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
#else
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk is its data's length, its type, the data and the CRC of type and data: begin puts a
// placeholder length and the type, end fills in the length and appends the CRC.
std::size_t beginChunk(std::vector<uint8_t>& out, const char (&type)[5]) {
    const std::size_t at = out.size();
    put32(out, 0);
    out.insert(out.end(), type, type + 4);
    return at;
}

void endChunk(std::vector<uint8_t>& out, std::size_t at) {
    const std::size_t length = out.size() - at - 8;
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(length >> (24 - 8 * i));
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + at + 4, static_cast<uInt>(length + 4))));
}

// An 8-bit RGBA PNG: every row unfiltered, one IDAT chunk, deflated at zlib's fastest level. A
// 540 x 960 frame compresses to a little less than stb_image_write's adaptive row filters made of
// it at its level 2, in about 7 ms instead of 32 ms, and without a filtered copy of the image.
std::vector<uint8_t> writePng(const uint8_t* rgba, int width, int height) {
    static constexpr uint8_t kSignature[] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));
    std::size_t chunk = beginChunk(out, "IHDR");
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    const uint8_t header[] = {8, 6, 0, 0, 0};  // bit depth, RGBA, deflate, adaptive filters, no interlace
    out.insert(out.end(), std::begin(header), std::end(header));
    endChunk(out, chunk);

    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return {};
    chunk = beginChunk(out, "IDAT");
    std::array<uint8_t, 64 * 1024> buffer;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    const uint8_t noFilter = 0;
    // Feeds [data, data + size) and appends what comes out; Z_FINISH with no input ends the stream.
    auto feed = [&](const uint8_t* data, std::size_t size, int flush) {
        z.next_in = const_cast<uint8_t*>(data);
        z.avail_in = static_cast<uInt>(size);
        int status = Z_OK;
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            status = deflate(&z, flush);
            if (status == Z_STREAM_ERROR || (status == Z_BUF_ERROR && flush == Z_FINISH && z.avail_out != 0))
                return false;
            out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        return true;
    };
    bool ok = true;
    for (int y = 0; y < height && ok; ++y)
        ok = feed(&noFilter, 1, Z_NO_FLUSH) && feed(rgba + stride * static_cast<std::size_t>(y), stride, Z_NO_FLUSH);
    ok = ok && feed(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    if (!ok) return {};
    endChunk(out, chunk);
    endChunk(out, beginChunk(out, "IEND"));
    return out;
}
#endif
}  // namespace

bool Image::load(const std::string& path, Image& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out = {};
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes.data(), bytes.size(), out);
}

bool Image::decode(const uint8_t* bytes, std::size_t size, Image& out) {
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
    out = writePng(rgba.data(), width, height);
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
