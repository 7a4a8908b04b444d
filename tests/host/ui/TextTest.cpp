// Text layout: best fit picks the largest size that fits the rect, wrapping breaks between words
// at the rect's width, and the preferred width is the unwrapped width at the size in use.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "host/render/Font.h"
#include "host/ui/UIText.h"

using namespace host;

namespace {

class TextTest : public testing_support::UIFixture {
protected:
    // Anchors that coincide make the size delta the rect's size, so `size` is exactly the space
    // the text gets. Each call builds a new "HUD" canvas.
    UIText* label(Vec2 size, const std::string& text) {
        auto& rt = element("Label", *canvas("HUD"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        auto* t = rt.gameObject().addComponent<UIText>();
        t->setText(text);
        return t;
    }
};

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        Vec2 rect;
        int minSize, maxSize;
    };
    const Case cases[] = {
        {"Level 12", {300, 80}, 10, 120},    // limited by the width
        {"2/5", {400, 60}, 10, 120},         // limited by the height
        {"Level 12", {3000, 3000}, 10, 72},  // room to spare: the largest allowed
        {"Level 12", {20, 10}, 14, 72},      // nothing fits: the smallest allowed
    };
    for (const Case& c : cases) {
        UIText* t = label(c.rect, c.text);
        t->setBestFit(true);
        t->setBestFitRange(c.minSize, c.maxSize);
        Canvas::forceUpdateCanvases();
        // The font is asked directly with the same rect and limits, so the label has to use its
        // rect in canvas units and pass on its range unchanged.
        float expected = Font::regular().bestFit(c.text, c.rect.x, c.rect.y, float(c.minSize), float(c.maxSize));
        EXPECT_FLOAT_EQ(t->usedFontSize(), expected) << c.text << " in " << c.rect.x << " x " << c.rect.y;
        EXPECT_FLOAT_EQ(t->preferredWidth(), Font::regular().measure(c.text, expected)) << c.text;
        // Removes the whole canvas, not just the label, so that the next case starts without it.
        // The label pointer is dead from here on.
        world().destroyImmediate(&t->transform().root().gameObject());
    }
}

TEST_F(TextTest, BestFitWrapsLongTextsBeforeShrinkingThem) {
    UIText* t = label({500, 300}, "Lead the chicks to the gate");
    t->setBestFit(true);
    t->setBestFitRange(10, 90);
    Canvas::forceUpdateCanvases();
    EXPECT_NE(t->shownText().find('\n'), std::string::npos);
    // The right-hand side is the best size for the text without line breaks. Wrapping must beat
    // it, or the label has merely shrunk the text to fit the width.
    EXPECT_GT(t->usedFontSize(), Font::regular().bestFit(t->text(), 500, 300, 10, 90));
    Vec2 block = Font::regular().measureBlock(t->shownText(), t->usedFontSize());
    // The extra 0.01 allows for float rounding when the text fills the rect exactly.
    EXPECT_LE(block.x, 500.01f);
    EXPECT_LE(block.y, 300.01f);
}

TEST_F(TextTest, WrappingBreaksBetweenWordsAtTheRectsWidth) {
    const std::string text = "Touch an egg and the chick follows you home";
    UIText* t = label({420, 600}, text);
    t->setFontSize(48);
    Canvas::forceUpdateCanvases();
    const std::string& shown = t->shownText();
    std::string rejoined = shown;
    // A wrap puts a newline in place of a space, so swapping them back must give the original text
    // with nothing lost or doubled.
    std::replace(rejoined.begin(), rejoined.end(), '\n', ' ');
    EXPECT_EQ(rejoined, text);
    // Starts at 1 for the last line, which has no newline after it and so is not counted by the
    // loop.
    int lines = 1;
    std::size_t start = 0;
    // The step sets `start` to the character after the newline and continues the search from
    // there.
    for (std::size_t nl = shown.find('\n'); nl != std::string::npos; nl = shown.find('\n', start = nl + 1)) {
        EXPECT_LE(Font::regular().measure(shown.substr(start, nl - start), 48), 420.01f);
        ++lines;
    }
    EXPECT_GE(lines, 3);
    EXPECT_FLOAT_EQ(t->preferredWidth(), Font::regular().measure(text, 48)) << "unwrapped";
    t->setWrap(false);
    // Changing the wrap setting needs another canvas update before shownText() is read.
    Canvas::forceUpdateCanvases();
    EXPECT_EQ(t->shownText(), text);
}

// The word is neither split nor shrunk when it overflows, and no empty line is put before it.
TEST_F(TextTest, AWordWiderThanTheRectStandsOnItsOwnLine) {
    UIText* t = label({100, 600}, "Unbelievable! Yes");
    t->setFontSize(40);
    Canvas::forceUpdateCanvases();
    EXPECT_EQ(t->shownText(), "Unbelievable!\nYes");
}

}  // namespace
