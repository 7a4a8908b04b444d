/*
 * Runs several UI components in a simulated world and checks what they leave on images, rects and
 * transforms. A test builds its canvas between world().beginBatch() and endBatch(), so that
 * sprites and fields are in place before the components start. It then moves time on with frames
 * or runFor, feeds pointer input or calls a component directly, and reads the result back. The two
 * local fixtures hold the shared setup for the animator and the aspect fitter, while the other
 * tests build their scene in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UIFixture.h"
#include "core/VantorError.h"
#include "host/ui/Sprite.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIText.h"
#include "ui/CPIHand.h"
#include "ui/DynamicText.h"
#include "ui/UIAnimator.h"
#include "ui/UIAspectRatioFitter.h"

namespace ui_test {

using namespace testing_support;
namespace {

// Every byte is 255, so sprites of one size look alike and can only be told apart by address. The
// caller owns the result and must keep it for as long as an image shows it.
std::unique_ptr<host::Sprite> makeSprite(int w, int h) {
    host::Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(std::size_t(w * h * 4), 255);
    return host::Sprite::fromImage(std::move(img));
}

class UIAnimatorTest : public UIFixture {
protected:
    UIAnimatorTest() {
        for (int i = 0; i < 4; ++i) sprites.push_back(makeSprite(4, 4));
    }
    // The animator on an inactive image, so that its fields are set before it is enabled.
    void build(bool loop, bool manual = false) {
        world().beginBatch();
        host::GameObject* ui = canvasObject("Canvas");
        img = image("Image", ui->transform(), {}, {100, 100});
        animator = img->gameObject().addComponent<Vantor::UIAnimator>();
        // setField finds a field by its name, so these strings must follow any renaming in
        // UIAnimator.
        setField(*animator, "_image", host::Ref<host::UIImage>(img));
        std::vector<host::Ref<host::Sprite>> refs;
        for (auto& s : sprites) refs.emplace_back(s.get());
        setField(*animator, "_sprites", refs);
        // Two seconds over four sprites give each one 0.5 s; the sampling in the looping test
        // relies on this.
        setField(*animator, "_animationCompleteTime", 2.0f);
        setField(*animator, "_loop", loop);
        setField(*animator, "_controlManually", manual);
        world().endBatch();
    }
    // Compares addresses, since the sprites have equal pixels. The result is -1 when the image
    // shows none of them.
    int shownIndex() const {
        for (std::size_t i = 0; i < sprites.size(); ++i)
            if (img->sprite() == sprites[i].get()) return int(i);
        return -1;
    }

    // Owns the sprites; the animator only gets host::Ref handles to them, so this vector must not
    // change after build.
    std::vector<std::unique_ptr<host::Sprite>> sprites;
    host::UIImage* img = nullptr;
    Vantor::UIAnimator* animator = nullptr;
};

TEST_F(UIAnimatorTest, ALoopingAnimatorShowsEachFrameForItsShareOfThePass) {
    build(true);
    std::vector<int> seen;
    for (int i = 0; i < 5 * 30; ++i) {  // 2.5 s, sampled every half second
        // Samples fall on frames 15, 45, 75, 105 and 135, the middle of each half second, so
        // rounding at a sprite change can't alter the result. The last one, at 2.25 s, is already
        // in the second pass and sees sprite 0 again.
        if (i % 30 == 15) seen.push_back(shownIndex());
        frames(1);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST_F(UIAnimatorTest, WithoutLoopingItStopsOnTheLastFrameForGood) {
    build(false);
    // Three seconds outlast the 2 s pass, so the animator has had time to wrap round if it were
    // going to.
    runFor(3.0);
    EXPECT_EQ(shownIndex(), 3);
    EXPECT_FALSE(animator->animating());
    // Switching the object off and on enables the animator again, which must not start a new pass.
    animator->gameObject().setActive(false);
    animator->gameObject().setActive(true);
    runFor(1.0);
    EXPECT_EQ(shownIndex(), 3) << "an ended pass stays ended";
}

TEST_F(UIAnimatorTest, ManualControlSetsFramesByCallsAndRejectsIndicesOutOfBounds) {
    build(true, true);
    EXPECT_EQ(shownIndex(), 0);
    runFor(1.0);
    EXPECT_EQ(shownIndex(), 0) << "nothing plays by itself";
    animator->nextFrame();
    animator->nextFrame();
    EXPECT_EQ(shownIndex(), 2);
    animator->setFrame(1);
    EXPECT_EQ(shownIndex(), 1);
    EXPECT_EQ(animator->frameIndex(), 2) << "setFrame leaves the frame index";
    // Counting goes on from the index 2, not from the shown sprite 1: first 3, then the wrap to 0.
    // Had setFrame moved the index, these calls would end on 3.
    animator->nextFrame();
    animator->nextFrame();
    EXPECT_EQ(shownIndex(), 0) << "after the last comes the first";
    // The nearest bad values on both sides of the valid range 0 to 3.
    for (int bad : {4, -1}) {
        try {
            animator->setFrame(bad);
            // Reached only when setFrame returns without throwing.
            ADD_FAILURE() << bad;
        } catch (const Vantor::VantorError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "[UIAnimator::setFrame(int _)] index:" + std::to_string(bad) + " is out of bounds.");
        }
    }
}

class AspectFitterTest : public UIFixture {
protected:
    // Builds a new canvas and image on each call and points rt at the newest one, so rt must be
    // read before the next call. The sprite is set before the fitter is added, as the fitter takes
    // its aspect from it.
    Vantor::UIAspectRatioFitter* fit(host::Vec2 rectSize, host::Sprite* sprite) {
        world().beginBatch();
        host::GameObject* ui = canvasObject("Canvas");
        host::UIImage* img = image("Image", ui->transform(), {}, rectSize);
        img->setSprite(sprite);
        auto* f = img->gameObject().addComponent<Vantor::UIAspectRatioFitter>();
        world().endBatch();
        rt = &img->rectTransform();
        return f;
    }
    host::RectTransform* rt = nullptr;
};

TEST_F(AspectFitterTest, TheTooLongSideShrinksToTheSpriteAspect) {
    struct Case {
        host::Vec2 rect;
        host::Vec2 sprite;
        // Expected size after fitting; rate is this size divided by the original one, per axis.
        host::Vec2 size;
        host::Vec2 rate;
    };
    // In the last case a 2:1 sprite in a 300 x 100 rect keeps the height and cuts the width to
    // 200, a rate of 200 / 300. Only one side ever shrinks, so the other rate stays 1.
    const Case cases[] = {
        {{200, 100}, {64, 64}, {100, 100}, {0.5f, 1}},
        {{100, 200}, {64, 64}, {100, 100}, {1, 0.5f}},
        {{200, 199}, {200, 200}, {200, 199}, {1, 1}},  // 1.005 against 1: within 0.01, left alone
        {{300, 100}, {200, 100}, {200, 100}, {2.0f / 3.0f, 1}},
    };
    for (const Case& k : cases) {
        auto sprite = makeSprite(int(k.sprite.x), int(k.sprite.y));
        auto* f = fit(k.rect, sprite.get());
        EXPECT_NEAR(rt->rect().width, k.size.x, 1e-3f) << k.rect.x << "x" << k.rect.y;
        EXPECT_NEAR(rt->rect().height, k.size.y, 1e-3f) << k.rect.x << "x" << k.rect.y;
        EXPECT_NEAR(f->exchangeRate().x, k.rate.x, 1e-5f);
        EXPECT_NEAR(f->exchangeRate().y, k.rate.y, 1e-5f);
    }
}

TEST_F(AspectFitterTest, AnElementWithoutAnImageIsReportedAndLeftAlone) {
    world().beginBatch();
    host::GameObject* plain = rect("Plain", *canvasObject("Canvas"), {200, 100});
    plain->addComponent<Vantor::UIAspectRatioFitter>();
    world().endBatch();
    EXPECT_EQ(log().count(host::LogLevel::Warning, "[UIAspectRatioFitter::Start] image is not active: Plain"), 1)
        << log().dump();
    EXPECT_EQ(host::RectTransform::of(*plain).rect().size(), (host::Vec2{200, 100}));
}

TEST_F(AspectFitterTest, AButtonIsFittedToItsTargetImage) {
    auto square = makeSprite(10, 10);
    world().beginBatch();
    host::GameObject* ui = canvasObject("Canvas");
    host::GameObject* button = rect("Button", *ui, {300, 100});
    host::UIImage* look = image("Look", button->transform(), {}, {10, 10});
    look->setSprite(square.get());
    // The button object has no image of its own; the square aspect comes from the target graphic,
    // so 300 x 100 becomes 100 x 100 and the rate 100 / 300.
    button->addComponent<host::UIButton>()->setTargetGraphic(look);
    auto* f = button->addComponent<Vantor::UIAspectRatioFitter>();
    world().endBatch();
    EXPECT_NEAR(f->exchangeRate().x, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(host::RectTransform::of(*button).rect().width, 100.0f, 1e-3f);
}

TEST_F(UIFixture, CPIHandGlidesTowardThePointerAndShrinksWhilePressed) {
    world().beginBatch();
    host::GameObject* ui = canvasObject("Canvas");
    host::GameObject* handObject = rect("Hand", *ui, {50, 50});
    auto* hand = handObject->addComponent<Vantor::CPIHand>();
    hand->maxSpeed = 600.0f;  // 10 pixels a frame
    hand->scaleOnPress = 0.5f;
    world().endBatch();
    handObject->transform().setPosition({100, 100, 0});
    // The pointer is (300, 400) away, a distance of 500, so the first step is cut to 10 pixels and
    // keeps the slope 400 / 300.
    feed().mouseMoved({400, 500});
    frames(1);
    host::Vec3 p = handObject->transform().position();
    EXPECT_NEAR(host::Vec2::distance({p.x, p.y}, {100, 100}), 10.0f, 1e-3f);
    EXPECT_NEAR((p.y - 100) / (p.x - 100), 4.0f / 3.0f, 1e-4f);

    feed().mouseButton(0, true);
    runFor(0.2);
    EXPECT_FLOAT_EQ(handObject->transform().localScale().x, 0.5f);
    feed().mouseButton(0, false);
    runFor(0.2);
    EXPECT_FLOAT_EQ(handObject->transform().localScale().x, 1.0f);
}

TEST_F(UIFixture, DynamicTextPutsTheIconLeftOfTheTextWithTheGapBetween) {
    world().beginBatch();
    host::GameObject* ui = canvasObject("Canvas");
    host::GameObject* row = rect("Row", *ui, {800, 100});
    auto* label = row->addComponent<host::UIText>();
    label->setText("Hello world");
    label->setFontSize(50);
    host::GameObject* icon = rect("Flag", *ui, {80, 80});
    auto* dyn = row->addComponent<Vantor::DynamicText>();
    dyn->textBox = label;
    dyn->flag = &host::RectTransform::of(*icon);
    dyn->offset = 0.05f;
    world().endBatch();
    // Called directly, so the layout is checked without running a frame.
    dyn->update();
    const float textWidth = label->preferredWidth();
    // A zero width would drop out of the expected icon position and leave that term unchecked.
    ASSERT_GT(textWidth, 0.0f);
    // Comes to 27. With a text 300 wide the icon would be expected at 40 - 150 - 27 = -137 and the
    // label at 40 + 27 = 67, whatever its width.
    const float shift = 0.05f * 1080.0f * 0.5f;
    EXPECT_NEAR(host::RectTransform::of(*icon).anchoredPosition().x, 40.0f - textWidth * 0.5f - shift, 1e-3f);
    EXPECT_NEAR(label->rectTransform().anchoredPosition().x, 40.0f + shift, 1e-3f);
}

}  // namespace
}  // namespace ui_test
