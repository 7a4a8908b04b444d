// Sprites: PNG files load through the asset database with their nine-slice border, and every
// sprite the game ships decodes with a sensible border.
#include <gtest/gtest.h>

#include <filesystem>

#include "HeadlessWorld.h"
#include "LogCapture.h"
#include "host/content/AssetDatabase.h"
#include "host/ui/Sprite.h"

using namespace host;

namespace {

// PNG bytes of an 8 x 8 image with `text` inserted as a tEXt chunk right after the header.
std::string pngWithText(const std::string& keyword, const std::string& text) {
    Image img;
    img.width = img.height = 8;
    img.rgba.assign(8 * 8 * 4, 200);
    std::vector<uint8_t> png = img.encodePng();
    std::string data = keyword + '\0' + text;
    std::string chunk;
    auto put32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) chunk += char((v >> s) & 0xff);
    };
    put32(uint32_t(data.size()));
    chunk += "tEXt" + data;
    put32(0);  // the reader does not check CRCs; stb_image ignores ancillary chunks
    std::string bytes(png.begin(), png.end());
    bytes.insert(8 + 25, chunk);  // signature, then the 25-byte IHDR chunk
    return bytes;
}

TEST(SpriteBorder, IsReadFromTheTextChunk) {
    struct Case {
        const char* keyword;
        const char* text;
        bool found;
        SpriteBorder border;
    };
    const Case cases[] = {
        {"sprite.border", "1 2 3 0", true, {1, 2, 3, 0}},
        {"sprite.border", "1.5 2 3 4", true, {1.5f, 2, 3, 4}},
        {"sprite.border", "1 2 3", false, {}},
        {"sprite.border", "1 2 3 4 5", false, {}},
        {"sprite.border", "-1 2 3 4", false, {}},
        {"comment", "1 2 3 4", false, {}},
    };
    // A border wider than the image is read but not used.
    {
        std::string error;
        auto sprite = Sprite::decode(pngWithText("sprite.border", "5 0 5 0"), "wide.png", error);
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(sprite->border().empty());
    }
    for (const Case& c : cases) {
        std::string png = pngWithText(c.keyword, c.text);
        SpriteBorder b;
        EXPECT_EQ(readPngBorder(png, b), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(b, c.border) << c.text;
        }
        std::string error;
        auto sprite = Sprite::decode(png, "test.png", error);
        ASSERT_TRUE(sprite) << error;
        EXPECT_EQ(sprite->width(), 8);
        EXPECT_EQ(sprite->border(), c.found ? c.border : SpriteBorder{}) << c.text;
    }
    std::string error;
    EXPECT_FALSE(Sprite::decode("not a png", "bad.png", error));
    EXPECT_FALSE(error.empty());
}

// A sprite from a file is sized from its header, decodes its pixels when asked, and decodes them
// again after letting them go for its texture; one made from an image keeps its pixels.
TEST(SpritePixels, AreDecodedWhenAskedAndAgainAfterRelease) {
    Image img{5, 3, {}};
    for (int i = 0; i < 5 * 3 * 4; ++i) img.rgba.push_back(static_cast<uint8_t>(i * 7));
    const std::vector<uint8_t> png = img.encodePng();
    std::string error;
    auto sprite =
        Sprite::decode(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), "five.png", error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->size(), Vec2(5, 3));
    EXPECT_EQ(sprite->image().rgba, img.rgba);
    sprite->releasePixels();
    EXPECT_EQ(sprite->width(), 5) << "the size stays";
    EXPECT_EQ(sprite->image().rgba, img.rgba) << "decoded again";

    auto made = Sprite::fromImage(img);
    made->releasePixels();
    EXPECT_EQ(made->image().rgba, img.rgba) << "nothing to decode it from again";
}

// A file whose header reads but whose image data is cut off loads with its size and draws
// nothing, with one warning.
TEST(SpritePixels, BrokenImageDataGivesAnEmptyImageAndOneWarning) {
    Image img{16, 16, {}};
    for (int i = 0; i < 16 * 16 * 4; ++i) img.rgba.push_back(static_cast<uint8_t>(i * 31));
    const std::vector<uint8_t> png = img.encodePng();
    const std::string cut(reinterpret_cast<const char*>(png.data()), 8 + 25 + 20);  // into the IDAT chunk
    testing_support::LogCapture log;
    std::string error;
    auto sprite = Sprite::decode(cut, "cut.png", error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->width(), 16);
    EXPECT_TRUE(sprite->image().empty());
    EXPECT_TRUE(sprite->image().empty());
    EXPECT_EQ(log.countContaining("cut.png: the image data cannot be decoded"), 1);
}

class ShippedSprites : public testing_support::HeadlessWorld {
protected:
    ~ShippedSprites() override { AssetDatabase::unloadAll(); }
};

TEST_F(ShippedSprites, EveryOneDecodesAndTheStretchableOnesHaveBorders) {
    const std::string dir = AssetDatabase::root() + "/sprites";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".png") continue;
        ++count;
        std::string path = "sprites/" + entry.path().filename().string();
        Sprite* s = AssetDatabase::load<Sprite>(path);
        ASSERT_NE(s, nullptr) << path;
        EXPECT_GT(s->width(), 0) << path;
        const SpriteBorder& b = s->border();
        EXPECT_LE(b.left + b.right, float(s->width())) << path;
        EXPECT_LE(b.bottom + b.top, float(s->height())) << path;
        EXPECT_EQ(AssetDatabase::load<Sprite>(path), s) << "loaded once and shared";
    }
    EXPECT_GE(count, 10);
    for (const char* sliced :
         {"sprites/button_green.png", "sprites/button_orange.png", "sprites/panel_soft.png", "sprites/pill.png"})
        EXPECT_FALSE(AssetDatabase::load<Sprite>(sliced)->border().empty()) << sliced;
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

}  // namespace
