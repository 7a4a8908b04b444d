// An 8-bit RGBA PNG written a row at a time: every row unfiltered, deflated at zlib's fastest
// level, and handed to the sink as it comes out (an IDAT chunk per filled output buffer), so that
// neither the image nor its encoding need be held whole. Desktop only: the browser build encodes
// with stb_image_write (Image::encodePng).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace host {

class PngWriter {
public:
    // Receives the file's bytes in order; false stops the writing (every later call fails).
    using Sink = std::function<bool(const uint8_t* bytes, std::size_t size)>;

    // Writes the signature and the header at once.
    PngWriter(int width, int height, Sink sink);
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // The next row from the top, width * 4 bytes. False once anything failed or all rows are in.
    bool row(const uint8_t* rgba);
    // Ends the image; false when it failed or not every row was given.
    bool finish();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// The whole PNG of `rgba` (width * height * 4 bytes, top row first) in memory; empty on failure.
std::vector<uint8_t> encodePngRgba(const uint8_t* rgba, int width, int height);

}  // namespace host
