// Renders the game's HUD over the demo diorama with the GL renderer and writes it to
// /tmp/ui_demo.png (playing: level label, egg counter, joystick with a drag hint, the retry and
// next buttons), /tmp/ui_demo_result.png (a completed level) and /tmp/ui_demo_failed.png (a failed
// one), so the look can be judged by eye.
// The assertions only guard against an empty or broken frame.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/core/Log.h"
#include "host/graphics/RenderSystem.h"
#include "host/render/Renderer.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIText.h"
#include "GLWindow.h"

using namespace host;

namespace {

// Opens a GL window, loads the demo scene and lays HUD canvases over it, then saves the rendered
// frames as pictures. SetUp connects the window's renderer to the world and TearDown disconnects
// it before the window goes. The helpers build on each other: picture and text place their rects
// with box, title decorates a text, and button joins a sliced image with an icon and an optional
// label. Positions are canvas units of a 1080 x 1920 reference, so they come out at half size on
// the 540 x 960 screen.
const Color kInk{0.29f, 0.22f, 0.50f};  // the dark violet of outlines and counter text

class HudDemo : public testing_support::UIFixture {
protected:
    void SetUp() override {
        testing_support::GLWindow opened = testing_support::openGLWindow(540, 960);
        // A machine that cannot open a window skips the tests instead of failing them. GoogleTest
        // still calls TearDown after a skip, so TearDown has to work with an empty _window.
        if (!opened.window) GTEST_SKIP() << opened.failure;
        _window = std::move(opened.window);
        installContentLoader();
        ASSERT_TRUE(world().loadScene("RenderDemo")) << log().dump();
        RenderSystem::of(world()).setRenderer(_window->renderer());
        setScreen(540, 960);
    }
    // The order matters: the world quits while its sprites and renderer still exist, the render
    // system then drops its renderer pointer, the assets are unloaded, and the window that
    // supplied the renderer goes last.
    void TearDown() override {
        world().quit();
        RenderSystem::of(world()).setRenderer(nullptr);
        AssetDatabase::unloadAll();
        _window.reset();
    }

    static Sprite* sprite(const char* name) {
        return AssetDatabase::load<Sprite>(std::string("sprites/") + name + ".png");
    }

    // Both anchors are the same point, so size is the literal size of the rect, and the centred
    // pivot makes pos the offset from that point to the rect's centre.
    RectTransform& box(const std::string& name, Component& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
        return element(name, parent, anchor, anchor, {0.5f, 0.5f}, pos, size);
    }
    // Leaving size at zero takes the sprite's own size, which needs a sprite that loaded. A given
    // size is a frame to fit into, since the aspect ratio is preserved.
    UIImage* picture(const std::string& name, Component& parent, Vec2 anchor, Vec2 pos, const char* spriteName,
                     Vec2 size = {}) {
        Sprite* s = sprite(spriteName);
        RectTransform& rt = box(name, parent, anchor, pos, size == Vec2{} ? s->size() : size);
        auto* img = rt.gameObject().addComponent<UIImage>();
        img->setSprite(s);
        img->setPreserveAspect(true);
        return img;
    }
    UIText* text(const std::string& name, Component& parent, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& value,
                 int fontSize, Color color) {
        auto* t = box(name, parent, anchor, pos, size).gameObject().addComponent<UIText>();
        t->setText(value);
        t->setFontSize(fontSize);
        t->setBold(true);
        t->setColor(color);
        return t;
    }
    // A white bold title with a violet outline and a soft drop shadow.
    UIText* title(const std::string& name, Component& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                  const std::string& value, int fontSize) {
        UIText* t = text(name, parent, anchor, pos, size, value, fontSize, Color::white());
        // Outline and shadow grow with the font: at size 104 the outline is 9.36 units wide and
        // the shadow falls 8.32 units; at size 50 they are 4.5 and 4.
        t->setOutline(kInk, fontSize * 0.09f);
        t->setShadow({0.16f, 0.10f, 0.32f, 0.35f}, {0, -fontSize * 0.08f});
        return t;
    }
    // Anchored to the middle of the parent's bottom edge, so pos.y counts up from there. A null
    // label gives a larger icon alone in the middle; spriteName and icon are turned into paths
    // either way and must not be null.
    UIButton* button(const std::string& name, Component& parent, Vec2 pos, Vec2 size, const char* spriteName,
                     const char* icon, const char* label) {
        RectTransform& rt = box(name, parent, {0.5f, 0}, pos, size);
        auto* img = rt.gameObject().addComponent<UIImage>();
        img->setSprite(sprite(spriteName));
        img->setType(ImageType::Sliced);
        auto* b = rt.gameObject().addComponent<UIButton>();
        // The face is the upper part of the sprite (its lip and shadow hang below).
        float faceShift = size.y * 0.10f;
        if (label) {
            // Shifting the centre left by 30 and cutting 60 off the width keeps the label's left
            // edge on the button's and frees 60 units at the right. On a 460 wide button the label
            // rect is 400 wide, and the icon's centre sits 78 in from the right edge.
            UIText* t = text("Label", rt, {0.5f, 0.5f}, {-30, faceShift}, {size.x - 60, size.y * 0.6f}, label, 64,
                             Color::white());
            t->setShadow({0, 0, 0, 0.22f}, {0, -5});
            picture("Icon", rt, {1, 0.5f}, {-78, faceShift}, icon, {64, 64});
        } else {
            picture("Icon", rt, {0.5f, 0.5f}, {0, faceShift}, icon, {92, 92});
        }
        return b;
    }

    std::unique_ptr<Window> _window;
};

TEST_F(HudDemo, RendersThePlayingHud) {
    Canvas* hud = canvas("Game Menu", 1);
    title("Level", *hud, {0.5f, 1}, {0, -150}, {800, 150}, "Level 3", 104);
    RectTransform& pill = box("Egg Counter", *hud, {0.5f, 1}, {0, -305}, {280, 116});
    auto* pillImage = pill.gameObject().addComponent<UIImage>();
    pillImage->setSprite(sprite("pill"));
    pillImage->setType(ImageType::Sliced);
    // Placed from the pill's left edge: the egg's frame covers 31 to 101 of the 280 units and the
    // count's rect 90 to 250.
    picture("Egg", pill, {0, 0.5f}, {66, 4}, "icon_egg", {70, 88});
    text("Count", pill, {0.5f, 0.5f}, {30, 4}, {160, 90}, "2/5", 60, kInk);

    // The joystick where the thumb rests, knob pushed up and right, and the drag hint beside it.
    RectTransform& ring = picture("Joystick", *hud, {0.5f, 0}, {0, 620}, "joystick_ring", {300, 300})->rectTransform();
    // A child of the ring, so it is placed from the ring's centre. Its frame reaches 121 units
    // right and 113 up, inside the ring's half size of 150.
    picture("Knob", ring, {0.5f, 0.5f}, {46, 38}, "joystick_knob", {150, 150});
    picture("Hand", *hud, {0.5f, 0}, {150, 520}, "hand_pointer", {150, 190});
    title("Hint", *hud, {0.5f, 0}, {0, 860}, {900, 90}, "HOLD & DRAG TO MOVE", 50);

    // The two buttons cover -400 to -200 and -140 to 320 around the middle, which leaves a gap of
    // 60 between them.
    button("Retry", *hud, {-300, 200}, {200, 184}, "button_orange", "icon_retry", nullptr);
    button("Next", *hud, {90, 200}, {460, 184}, "button_green", "icon_next", "NEXT");

    // The handle timer over the player: a world-space canvas with a radial fill.
    GameObject* timerObj = make("Handle Timer");
    auto* timerCanvas = timerObj->addComponent<Canvas>();
    timerCanvas->setRenderMode(RenderMode::WorldSpace);
    timerObj->transform().setPosition({-1.7f, 1.6f, -1.0f});
    timerObj->transform().setRotation(Quat::euler(38, 0, 0));
    // There is no canvas scaler here, so the transform alone sets the size: 144 units times 0.008
    // make a disc 1.152 world units across.
    timerObj->transform().setLocalScale({0.008f, 0.008f, 0.008f});
    timerCanvas->rectTransform().setSizeDelta({144, 144});
    UIImage* back = picture("Back", *timerCanvas, {0.5f, 0.5f}, {0, 0}, "disc", {144, 144});
    back->setColor({0.12f, 0.12f, 0.26f, 0.35f});
    // Same place and size as the disc, and created after it, so the ring draws on top.
    UIImage* fill = picture("Fill", *timerCanvas, {0.5f, 0.5f}, {0, 0}, "timer_ring", {144, 144});
    fill->setType(ImageType::Filled);
    fill->setFillAmount(0.65f);
    fill->setColor({1.0f, 0.85f, 0.3f});

    frames(2);
    ASSERT_TRUE(_window->renderer()->saveScreenshot("/tmp/ui_demo.png"));
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // The frame read back has the window's pixel size, not the 1080 x 1920 canvas units.
    ASSERT_TRUE(_window->renderer()->readPixels(rgba, w, h));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

TEST_F(HudDemo, RendersTheEndOfALevel) {
    struct Result {
        const char* badge;
        const char* banner;
        const char* line;
        const char* button;
        const char* icon;
        const char* label;
        const char* file;
    };
    const Result results[] = {
        {"result_success", "LEVEL COMPLETE!", "5/5", "button_green", "icon_next", "NEXT", "/tmp/ui_demo_result.png"},
        {"result_failure", "CAUGHT!", "2/5", "button_orange", "icon_retry", "RETRY", "/tmp/ui_demo_failed.png"},
    };
    // Both outcomes share one layout and differ only in sprites, wording and output file. A
    // screenshot that cannot be saved ends the test, so the second picture is then not attempted.
    for (const Result& r : results) {
        Canvas* hud = canvas("Game Menu", 1);
        // Stretched over the whole canvas and created first, so it darkens the scene but lies
        // under the rest of the HUD.
        RectTransform& dim = element("Dim", *hud, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        dim.gameObject().addComponent<UIImage>()->setColor({0.14f, 0.10f, 0.30f, 0.35f});
        title("Level", *hud, {0.5f, 1}, {0, -150}, {800, 150}, "Level 3", 104);
        UIImage* badge = picture("Badge", *hud, {0.5f, 0.5f}, {0, 260}, r.badge, {900, 545});
        // Hangs on the badge's bottom edge, 105 units up, so it moves along with the badge.
        title("Banner", badge->rectTransform(), {0.5f, 0}, {0, 105}, {640, 110}, r.banner, 60);
        // An invisible rect that groups chick and count: within its 300 units the chick's frame
        // takes 2 to 98 and the count 100 to 290.
        RectTransform& saved = box("Saved", *hud, {0.5f, 0.5f}, {0, -90}, {300, 110});
        picture("Chick", saved, {0, 0.5f}, {50, 0}, "icon_chick", {96, 96});
        text("Count", saved, {0.5f, 0.5f}, {45, 0}, {190, 90}, r.line, 64, Color::white())
            ->setShadow({0.1f, 0.05f, 0.25f, 0.35f}, {0, -5});
        button("Action", *hud, {0, 420}, {520, 184}, r.button, r.icon, r.label);
        frames(2);
        ASSERT_TRUE(_window->renderer()->saveScreenshot(r.file));
        // Clears the canvas away before the next round; otherwise the second picture would show
        // both results on top of each other.
        world().destroyImmediate(&hud->gameObject());
    }
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

}  // namespace
