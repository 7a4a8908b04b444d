// The language button shows the language in use and saves the next one on a click.
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "UIFixture.h"
#include "host/context/EngineContext.h"
#include "host/files/Preferences.h"
#include "host/render/Font.h"
#include "localization/GameLanguages.h"
#include "localization/LanguageButton.h"

namespace {

class LanguageButtonTest : public testing_support::HeadlessWorld {
protected:
    // In the fixture's own context: the world runs its frames in that one.
    LanguageButtonTest() {
        host::GameObject* button = make("Language Button");
        _label = make("Label", &button->transform())->addComponent<host::UIText>();
        _button = button->addComponent<LanguageButton>();
    }
    host::UIText* _label = nullptr;
    LanguageButton* _button = nullptr;
};

TEST_F(LanguageButtonTest, ShowsTheLanguageInUseAndCyclesThroughTheShippedOnes) {
    GameLanguages::choose(GameLanguages::byCode("it-IT"));
    frames(1);
    EXPECT_EQ(_label->text(), "Italiano");
    _button->nextLanguage();
    EXPECT_EQ(_label->text(), "Русский");
    host::Preferences::reload();
    EXPECT_EQ(GameLanguages::chosen(), GameLanguages::byCode("ru-RU")) << "the choice is saved at once";
    for (std::size_t i = 0; i < GameLanguages::shipped().size(); ++i) _button->nextLanguage();
    EXPECT_EQ(_label->text(), "Русский") << "a full round comes back";
}

TEST_F(LanguageButtonTest, WithoutAChoiceShowsTheLanguageOfTheDeviceCodeOrEnglish) {
    frames(1);
    // Nothing loaded translations in this context, so the device code is unknown: English.
    EXPECT_EQ(_label->text(), "English");
}

// The label on a canvas, where every frame lays its text out.
class LanguageLabelOnCanvas : public testing_support::UIFixture {
protected:
    LanguageLabelOnCanvas() {
        host::Canvas* c = canvas("Canvas");
        host::GameObject* button = rect("Language Button", c->gameObject(), {400, 120});
        _label = rect("Label", *button, {400, 120})->addComponent<host::UIText>();
        _button = button->addComponent<LanguageButton>();
    }
    host::UIText* _label = nullptr;
    LanguageButton* _button = nullptr;
};

// The fallback face (Chinese, Japanese) is read only once a text needs it: English and Russian
// labels never read it, and a click on to Japanese reads it then and draws every glyph.
TEST_F(LanguageLabelOnCanvas, SwitchingToALanguageOfTheFallbackFaceReadsItThenAndDrawsItsGlyphs) {
    host::Font& font = host::Font::get(_label->bold());
    for (const char* code : {"en", "ru-RU"}) {
        GameLanguages::choose(GameLanguages::byCode(code));
        frames(1);
        EXPECT_EQ(font.readFaceCount(), 1) << "the fallback face was read for " << _label->text();
    }
    _button->nextLanguage();
    frames(1);
    ASSERT_EQ(_label->text(), "日本語");
    EXPECT_EQ(font.readFaceCount(), 2) << "the label was laid out without the fallback face";
    EXPECT_GT(font.measure(_label->text(), 24), 0.0f);
    std::vector<host::GlyphQuad> quads;
    font.layout(_label->text(), 24, host::TextAlign::Left, quads);
    EXPECT_EQ(quads.size(), 3u) << "one quad per glyph";
}

}  // namespace
