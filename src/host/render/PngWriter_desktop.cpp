/*
 * Streams a PNG to a sink chunk by chunk. The constructor sends the signature and header, each row
 * passes through the deflater, and finish drains it and closes the file, so exactly `height` rows
 * must come in between. The steps share the `ok` flag: once it is false, row and finish refuse to
 * go on. encodePngRgba runs the whole sequence into a vector.
 */
#include "host/render/PngWriter.h"

#include <zlib.h>

#include <array>
#include <iterator>

namespace host {

namespace {
// PNG integers are big-endian, so the top byte goes first: 540 becomes 0, 0, 2, 28.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
}  // namespace

struct PngWriter::Impl {
    Sink sink;
    std::size_t stride = 0;
    int rowsLeft = 0;
    bool ok = true;
    bool finished = false;
    z_stream z{};
    // Set once deflateInit has succeeded, so the destructor ends only a stream that exists.
    bool zOpen = false;
    std::array<uint8_t, 64 * 1024> buffer;
    std::vector<uint8_t> chunk;  // the chunk being put together

    // A chunk is its data's length, its type, the data and the CRC of type and data.
    bool emit(const char (&type)[5], const uint8_t* data, std::size_t size) {
        chunk.clear();
        put32(chunk, static_cast<uint32_t>(size));
        // Four characters only: the array's fifth is the string's terminating zero.
        chunk.insert(chunk.end(), type, type + 4);
        chunk.insert(chunk.end(), data, data + size);
        put32(chunk, static_cast<uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(size + 4))));
        // `ok` is tested first, so the sink is not called again after it has refused.
        return ok = ok && sink(chunk.data(), chunk.size());
    }

    // Feeds [data, data + size) to the deflater; each filled output buffer becomes an IDAT chunk.
    // Z_FINISH with no input ends the stream and emits the rest.
    bool feed(const uint8_t* data, std::size_t size, int flush) {
        z.next_in = const_cast<uint8_t*>(data);
        z.avail_in = static_cast<uInt>(size);
        int status = Z_OK;
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            status = deflate(&z, flush);
            // Z_BUF_ERROR means no progress was possible. Without Z_FINISH that is harmless: the
            // previous pass may have used up the input while exactly filling the buffer, and this
            // extra pass then finds nothing to do and ends the loop.
            if (status == Z_STREAM_ERROR || (status == Z_BUF_ERROR && flush == Z_FINISH && z.avail_out != 0))
                return ok = false;
            const std::size_t produced = buffer.size() - z.avail_out;
            // deflate may hold input back and produce nothing yet; no empty IDAT is sent then.
            if (produced && !emit("IDAT", buffer.data(), produced)) return false;
        } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        return true;
    }
};

PngWriter::PngWriter(int width, int height, Sink sink) : _impl(std::make_unique<Impl>()) {
    Impl& w = *_impl;
    w.sink = std::move(sink);
    w.stride = static_cast<std::size_t>(width > 0 ? width : 0) * 4;
    w.rowsLeft = height > 0 ? height : 0;
    if (width <= 0 || height <= 0 || deflateInit(&w.z, Z_BEST_SPEED) != Z_OK) {
        w.ok = false;
        return;
    }
    w.zOpen = true;
    static constexpr uint8_t kSignature[] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    w.ok = w.sink(kSignature, sizeof kSignature);
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    const uint8_t rest[] = {8, 6, 0, 0, 0};  // bit depth, RGBA, deflate, adaptive filters, no interlace
    header.insert(header.end(), std::begin(rest), std::end(rest));
    w.emit("IHDR", header.data(), header.size());
}

PngWriter::~PngWriter() {
    if (_impl->zOpen) deflateEnd(&_impl->z);
}

bool PngWriter::row(const uint8_t* rgba) {
    Impl& w = *_impl;
    if (!w.ok || w.finished || w.rowsLeft == 0) return false;
    // Each PNG row starts with its filter type, compressed in the same stream as the pixels: a row
    // 2 pixels wide feeds 1 + 8 bytes.
    const uint8_t noFilter = 0;
    if (!w.feed(&noFilter, 1, Z_NO_FLUSH) || !w.feed(rgba, w.stride, Z_NO_FLUSH)) return false;
    --w.rowsLeft;
    return true;
}

bool PngWriter::finish() {
    Impl& w = *_impl;
    if (!w.ok || w.finished || w.rowsLeft != 0) return false;
    // Set before the flush, so neither a second finish nor a late row can feed the ended stream.
    w.finished = true;
    if (!w.feed(nullptr, 0, Z_FINISH)) return false;
    return w.emit("IEND", nullptr, 0);
}

std::vector<uint8_t> encodePngRgba(const uint8_t* rgba, int width, int height) {
    std::vector<uint8_t> out;
    PngWriter writer(width, height, [&](const uint8_t* bytes, std::size_t size) {
        out.insert(out.end(), bytes, bytes + size);
        return true;
    });
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    bool ok = true;
    // With a non-positive size the writer starts out failed, so the first row or finish returns
    // false and the result is empty.
    for (int y = 0; y < height && ok; ++y) ok = writer.row(rgba + stride * static_cast<std::size_t>(y));
    if (!ok || !writer.finish()) out.clear();
    return out;
}

}  // namespace host
