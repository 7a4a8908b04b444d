// The PNG writer beyond a tiny image: the deflate stream spans many output buffers, and other
// readers (browsers, image viewers) check what stb_image does not, the chunk CRCs.
#include "host/render/Image.h"
#include "host/render/PngWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "TempDir.h"

using namespace host;

namespace {
uint32_t crc32Of(const uint8_t* data, std::size_t size) {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Smooth gradients with noise on top: compresses, but not to nothing, so the deflate output
// needs several buffers.
Image busyImage(int w, int h) {
    Image image{w, h, {}};
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.rgba.push_back(static_cast<uint8_t>(x));
            image.rgba.push_back(static_cast<uint8_t>(y * 3));
            image.rgba.push_back(static_cast<uint8_t>(seed >> 24));
            image.rgba.push_back(static_cast<uint8_t>(255 - (x ^ y)));
        }
    return image;
}
}  // namespace

TEST(ImagePng, LargeImageRoundTripsThroughAFileWithValidChunks) {
    const Image image = busyImage(300, 211);
    TempDir dir;
    const std::string path = dir.file("busy.png");
    ASSERT_TRUE(image.savePng(path));
    Image back;
    ASSERT_TRUE(Image::load(path, back));
    EXPECT_EQ(back.width, 300);
    EXPECT_EQ(back.height, 211);
    EXPECT_EQ(back.rgba, image.rgba);

    const std::vector<uint8_t> png = image.encodePng();
    ASSERT_GT(png.size(), 8u);
    const uint8_t signature[] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    ASSERT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
    std::vector<std::string> types;
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t length = be32(&png[at]);
        ASSERT_LE(at + 12 + length, png.size());
        types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
        EXPECT_EQ(be32(&png[at + 8 + length]), crc32Of(&png[at + 4], length + 4)) << types.back();
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    // The deflate stream goes out as it fills its buffer: one or more IDAT chunks in a row.
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");
    for (std::size_t i = 1; i + 1 < types.size(); ++i) EXPECT_EQ(types[i], "IDAT") << i;
}

// The writer as the screenshot uses it: rows handed in one at a time, bytes out as they come.
TEST(PngWriterTest, RowsStreamedToASinkDecodeToTheImageAndMisuseFails) {
    const Image image = busyImage(300, 211);
    std::vector<uint8_t> streamed;
    std::size_t calls = 0;
    PngWriter writer(image.width, image.height, [&](const uint8_t* bytes, std::size_t size) {
        streamed.insert(streamed.end(), bytes, bytes + size);
        ++calls;
        return true;
    });
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) ASSERT_TRUE(writer.row(&image.rgba[stride * y])) << y;
    EXPECT_FALSE(writer.row(image.rgba.data())) << "a row beyond the height";
    ASSERT_TRUE(writer.finish());
    EXPECT_FALSE(writer.finish()) << "finished once";
    EXPECT_GT(calls, 3u) << "signature, header, data and end arrive separately";
    EXPECT_EQ(streamed, image.encodePng());
    Image back;
    ASSERT_TRUE(Image::decode(streamed.data(), streamed.size(), back));
    EXPECT_EQ(back.rgba, image.rgba);

    struct Case {
        const char* name;
        int rows;        // given before finish
        int failAtCall;  // the sink's call that fails; 0: none
    };
    const Case cases[] = {
        {"too few rows", 210, 0}, {"the sink fails in the data", 211, 3}, {"the sink fails at once", 211, 1}};
    for (const Case& c : cases) {
        int call = 0;
        PngWriter w(image.width, image.height, [&](const uint8_t*, std::size_t) { return ++call != c.failAtCall; });
        bool rowsOk = true;
        for (int y = 0; y < c.rows; ++y) rowsOk &= w.row(&image.rgba[stride * y]);
        EXPECT_FALSE(rowsOk && w.finish()) << c.name;
    }
}
