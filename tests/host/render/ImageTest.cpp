// The PNG writer beyond a tiny image: the deflate stream spans many output buffers, and other
// readers (browsers, image viewers) check what stb_image does not, the chunk CRCs.
#include "host/render/Image.h"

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
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}
