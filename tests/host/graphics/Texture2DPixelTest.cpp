// Texture pixel access: single pixels in texture coordinates (y up), clamped reads, refused writes.
#include <gtest/gtest.h>

#include "host/graphics/Texture2D.h"

namespace {

using host::Color;
using host::Texture2D;

TEST(Texture2DPixels, SetAndGetInTextureCoordinates) {
    Texture2D t(3, 2);
    ASSERT_TRUE(t.setPixel(0, 0, {1, 0, 0, 1}));     // bottom-left
    ASSERT_TRUE(t.setPixel(2, 1, {0, 0, 1, 0.5f}));  // top-right
    EXPECT_EQ(t.getPixel(0, 0), Color(1, 0, 0, 1));
    // Bottom row first in the blocks as well; the image keeps its top row first.
    EXPECT_EQ(t.getPixels(0, 0, 1, 1), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(t.image().rgba[std::size_t(2) * 4 + 2], 255);  // top-right sits in the image's first row
    Color c = t.getPixel(2, 1);
    EXPECT_FLOAT_EQ(c.b, 1.0f);
    EXPECT_NEAR(c.a, 0.5f, 1.0f / 255);
}

TEST(Texture2DPixels, ReadsOutsideClampAndWritesOutsideAreRefused) {
    Texture2D t(2, 2);
    t.setPixel(1, 1, {0, 1, 0, 1});
    const struct { int x, y; } outside[] = {{5, 5}, {2, 1}, {1, 9}};
    for (auto p : outside) EXPECT_EQ(t.getPixel(p.x, p.y), Color(0, 1, 0, 1)) << p.x << ", " << p.y;
    EXPECT_EQ(t.getPixel(-4, -4), Color(0, 0, 0, 0));
    for (auto p : outside) EXPECT_FALSE(t.setPixel(p.x, p.y, {1, 1, 1, 1}));
    EXPECT_FALSE(t.setPixel(-1, 0, {1, 1, 1, 1}));
    EXPECT_EQ(t.getPixel(0, 0), Color(0, 0, 0, 0));
    EXPECT_EQ(Texture2D(0, 0).getPixel(0, 0), Color(0, 0, 0, 1));  // empty: opaque black
}

}  // namespace
