// Toggles, dropdowns and the hover feedback of buttons, driven by the pointer; and a button that
// destroys its own canvas from its click.
#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIDropdown.h"
#include "host/ui/UIText.h"
#include "host/ui/UIToggle.h"

using namespace host;

namespace {

// Puts one control at the centre of a canvas in each test, sends it pointer input through the
// fixture and compares its state, its graphics and the calls its listeners heard. A tap at (540,
// 960) hits the control because that point is the middle of the screen. Listeners append to local
// vectors, so the exact lists show which changes notified and which stayed silent.
class ControlsTest : public testing_support::UIFixture {};

TEST_F(ControlsTest, AToggleFlipsOnClickAndShowsItsCheckMark) {
    Canvas* root = canvas("Panel");
    UIImage* box = image("Skip Ads", *root, {0, 0}, {120, 120});
    UIImage* check = image("Check", box->rectTransform(), {0, 0}, {80, 80});
    auto* toggle = box->gameObject().addComponent<UIToggle>();
    toggle->setGraphic(check);
    std::vector<bool> heard;
    toggle->onValueChanged().addListener([&](bool on) { heard.push_back(on); });
    EXPECT_TRUE(check->enabled());

    tap({540, 960});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    tap({540, 960});
    EXPECT_TRUE(toggle->isOn());
    toggle->setIsOn(true);  // no change, no call
    // The check mark follows the silent change too, while the heard list below still ends with the
    // true of the second tap.
    toggle->setIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(ControlsTest, ADropdownStepsThroughItsOptionsAndShowsTheChosenOne) {
    Canvas* root = canvas("Panel");
    UIImage* field = image("Language", *root, {0, 0}, {400, 100});
    auto& captionRt = element("Caption", field->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* caption = captionRt.gameObject().addComponent<UIText>();
    auto* dropdown = field->gameObject().addComponent<UIDropdown>();
    dropdown->setCaptionText(caption);
    dropdown->setOptions({"English", "Türkçe", "Deutsch"});
    std::vector<int> heard;
    dropdown->onValueChanged().addListener([&](int v) { heard.push_back(v); });
    EXPECT_EQ(caption->text(), "English");

    // Each tap moves one option on and wraps after the third: 0 to 1, 1 to 2, 2 back to 0.
    for (int i = 0; i < 3; ++i) tap({540, 960});
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 0}));
    // 7 is clamped to the last index, 2, and listeners hear the clamped value.
    dropdown->setValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "Deutsch");
    // A one-entry list pulls the value from 2 down to 0 and refreshes the caption, but without a
    // call: the last value heard stays the 2 from setValue.
    dropdown->setOptions({"English"});
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text(), "English");
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 0, 2}));
}

TEST_F(ControlsTest, TheMouseHighlightsAButtonItHovers) {
    UIImage* img = image("Next", *canvas("HUD"), {0, 0}, {400, 160});
    auto* b = img->gameObject().addComponent<UIButton>();
    // Starts outside the button, which covers x 340 to 740 and y 880 to 1040, so the next move
    // enters it.
    feed().mouseMoved({10, 10});
    frames(1);
    feed().mouseMoved({540, 960});
    frames(20);
    EXPECT_TRUE(b->isHovered());
    EXPECT_LT(img->tint().r, 1.0f);
    feed().mouseMoved({10, 10});
    frames(20);
    EXPECT_FALSE(b->isHovered());
    EXPECT_EQ(img->tint(), Color::white());
    b->setInteractable(false);
    frames(20);
    EXPECT_LT(img->tint().a, 1.0f) << "disabled tint";
}

TEST_F(ControlsTest, AButtonMayDestroyItsOwnCanvasWhenClicked) {
    Canvas* root = canvas("Menu");
    UIImage* img = image("Close", *root, {0, 0}, {400, 160});
    auto* b = img->gameObject().addComponent<UIButton>();
    // Runs inside the button's own click, so the button, its image and this listener are gone
    // before the dispatch returns.
    b->onClick().addListener([&] { world().destroyImmediate(&root->gameObject()); });
    tap({540, 960});
    EXPECT_TRUE(ui().canvases().empty());
    tap({540, 960});  // nothing left to hit
    EXPECT_FALSE(ui().consumedPointer(0));
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

}  // namespace
