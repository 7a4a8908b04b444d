// Wrapping of text without spaces: Chinese and Japanese lines break between characters, never
// before closing punctuation; text with spaces still breaks only at its spaces.
#include <gtest/gtest.h>

#include "host/render/Font.h"
#include "host/ui/UIText.h"

namespace {

std::vector<std::string> lines(const std::string& shown) {
    std::vector<std::string> out(1);
    for (char c : shown) {
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// A label as wide as `fit` at size 40, so that the text has to wrap.
std::string wrap(const std::string& text, const std::string& fit) {
    host::UIText label;
    label.setText(text);
    label.setFontSize(40);
    label.rebuild({host::Font::regular().measure(fit, 40) + 1.0f, 1000.0f});
    return label.shownText();
}

TEST(TextWrap, ChineseBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
    EXPECT_EQ(lines(wrap("被抓住了被抓住了", "被抓住了")), (std::vector<std::string>{"被抓住了", "被抓住了"}));
    // "！" may not start a line: it stays with the character before it.
    for (const std::string& line : lines(wrap("被抓住了！被抓住了！", "被抓住了")))
        EXPECT_NE(line.rfind("！", 0), 0u) << line;
    EXPECT_EQ(lines(wrap("レベルクリア", "レベ")), (std::vector<std::string>{"レベ", "ルク", "リア"}));
    EXPECT_EQ(lines(wrap("リトライー", "リト")), (std::vector<std::string>{"リト", "ラ", "イー"}))
        << "the long vowel mark stays with its syllable";
}

TEST(TextWrap, TextWithSpacesStillBreaksOnlyAtSpaces) {
    EXPECT_EQ(lines(wrap("TENTAR DE NOVO", "TENTAR DE")), (std::vector<std::string>{"TENTAR DE", "NOVO"}));
    EXPECT_EQ(lines(wrap("SIGUIENTE", "SIG")), std::vector<std::string>{"SIGUIENTE"}) << "a long word stands alone";
    EXPECT_EQ(lines(wrap("第 3 关", "第 3 关")), std::vector<std::string>{"第 3 关"});
}

}  // namespace
