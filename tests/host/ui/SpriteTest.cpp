// Sprites: PNG files load through the asset database with their nine-slice border, and every
// sprite the game ships decodes with a sensible border.
#include <gtest/gtest.h>

#include <filesystem>

#include "HeadlessWorld.h"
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
