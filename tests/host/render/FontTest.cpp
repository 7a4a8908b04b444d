/*
 * Checks text measuring, size fitting, glyph layout and UTF-8 decoding. The font tests work on
 * faces obtained from Font::regular() and Font::boldFace(), whose glyph atlas fills as text is
 * laid out, so what one test lays out can be there already for the next. Expected sizes come
 * mostly from the font's own metrics rather than fixed numbers, which lets the font change without
 * rewriting the tests.
 */
#include "host/render/Font.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace host;

TEST(Font, BothFacesLoad) {
    EXPECT_TRUE(Font::regular().isLoaded());
    EXPECT_TRUE(Font::boldFace().isLoaded());
}

TEST(Font, WidthScalesWithSizeAndGrowsWithText) {
    Font& f = Font::regular();
    float a = f.measure("Play", 20);
    EXPECT_GT(a, 20.0f);
    EXPECT_LT(a, 80.0f);
    EXPECT_NEAR(f.measure("Play", 40), 2 * a, 0.01f);
    EXPECT_GT(f.measure("Play again", 20), a);
    EXPECT_GT(Font::boldFace().measure("Play", 20), a) << "bold glyphs are wider";
    EXPECT_EQ(f.measure("", 20), 0.0f);
    EXPECT_NEAR(f.measure("Play\nPlay again", 20), f.measure("Play again", 20), 1e-4f) << "widest line";
}

TEST(Font, BlockHeightCountsLines) {
    Font& f = Font::regular();
    Vec2 one = f.measureBlock("Level 3", 30);
    Vec2 two = f.measureBlock("Level 3\nGo", 30);
    // One line is ascent plus descent, and each further line adds lineHeight, so the height of a
    // block is not simply lines times lineHeight.
    EXPECT_NEAR(one.y, f.ascent(30) + f.descent(30), 1e-4f);
    EXPECT_NEAR(two.y - one.y, f.lineHeight(30), 1e-4f);
}

TEST(Font, BestFitIsTheLargestSizeThatFits) {
    Font& f = Font::regular();
    struct Case {
        const char* text;
        float maxWidth, maxHeight;
    };
    // A maxHeight of 0 means that only the width limits the size.
    const Case cases[] = {{"Tap to start", 120, 0}, {"Tap to start", 400, 40}, {"Next level", 60, 100}};
    for (const Case& c : cases) {
        float size = f.bestFit(c.text, c.maxWidth, c.maxHeight, 8, 72);
        Vec2 fit = f.measureBlock(c.text, size);
        EXPECT_LE(fit.x, c.maxWidth) << c.text;
        if (c.maxHeight > 0) {
            EXPECT_LE(fit.y, c.maxHeight) << c.text;
        }
        // Below the cap of 72, one unit larger must break a limit, which proves that the result is
        // the largest fit and not merely some fit. At 72 there is nothing larger to try.
        if (size < 72) {
            Vec2 over = f.measureBlock(c.text, size + 1);
            EXPECT_TRUE(over.x > c.maxWidth || (c.maxHeight > 0 && over.y > c.maxHeight)) << c.text << " at " << size;
        }
    }
    // The minimum is returned even when the text does not fit at that size, so callers cannot take
    // the result as proof of a fit.
    EXPECT_EQ(f.bestFit("Too long for the box", 5, 0, 8, 72), 8.0f) << "falls back to the minimum";
}

TEST(Font, LayoutHonoursAlignment) {
    Font& f = Font::regular();
    const float width = f.measure("Shop", 32);
    struct Case {
        TextAlign align;
        float left, right;
    };
    const Case cases[] = {
        {TextAlign::Left, 0, width}, {TextAlign::Centre, -width / 2, width / 2}, {TextAlign::Right, -width, 0}};
    for (const Case& c : cases) {
        std::vector<GlyphQuad> quads;
        f.layout("Shop", 32, c.align, quads);
        // Has to stop the test on failure, since front() and back() below need a non-empty list.
        ASSERT_EQ(quads.size(), 4u);
        // Quads follow the order of the text, so the first one gives the left edge and the last
        // one the right edge.
        float minX = quads.front().x0, maxX = quads.back().x1, minY = 1e9f, maxY = -1e9f;
        for (const GlyphQuad& q : quads) {
            minY = std::min(minY, q.y0);
            maxY = std::max(maxY, q.y1);
            EXPECT_LT(q.s0, q.s1);
            EXPECT_LE(q.s1, static_cast<float>(f.atlasSize()));
            EXPECT_LE(q.t1, static_cast<float>(f.atlasSize()));
        }
        // Glyph boxes carry the distance field's padding, a few pixels beyond the ink.
        EXPECT_NEAR(minX, c.left, 6.0f);
        EXPECT_NEAR(maxX, c.right, 6.0f);
        EXPECT_LT(minY, 0);
        EXPECT_GT(maxY, 0) << "the line is centred vertically on the anchor";
    }
}

TEST(Font, SpacesTakeRoomButNoQuad) {
    std::vector<GlyphQuad> quads;
    Font::regular().layout("a b", 20, TextAlign::Left, quads);
    EXPECT_EQ(quads.size(), 2u);
    EXPECT_GT(Font::regular().measure("a b", 20), Font::regular().measure("ab", 20));
}

TEST(Font, NewGlyphsBumpTheAtlasVersion) {
    Font& f = Font::regular();
    std::vector<GlyphQuad> quads;
    f.layout("Q", 20, TextAlign::Left, quads);
    // Read after the first layout, so Q is in the atlas whether or not an earlier test put it
    // there. The last check, in contrast, needs é and ç to be new to this face: laying them out in
    // an earlier test of the same process would make it fail.
    uint64_t before = f.atlasVersion();
    f.layout("Q", 20, TextAlign::Left, quads);
    EXPECT_EQ(f.atlasVersion(), before) << "a known glyph is not rebuilt";
    f.layout("\xC3\xA9\xC3\xA7", 20, TextAlign::Left, quads);  // é ç
    EXPECT_GT(f.atlasVersion(), before);
}

// Each byte that cannot be part of a valid sequence gives one U+FFFD, and decoding resumes at the
// next byte. E2 28 A1 therefore gives a replacement, the intact '(' and another replacement, and
// an encoded surrogate gives three. A valid one: E2 82 AC carries 2, 02 and 2C, which is 0x2000 +
// 0x80 + 0x2C = 0x20AC.
TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x90\xA3", {0x1F423}},
        {"\xC3", {0xFFFD}},        // truncated
        {"\x80z", {0xFFFD, 'z'}},  // stray continuation byte
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> out;
        decodeUtf8(c.text, out);
        // Reports the length instead of the text, which may not be printable.
        EXPECT_EQ(out, c.expected) << "input of " << c.text.size() << " bytes";
    }
}
