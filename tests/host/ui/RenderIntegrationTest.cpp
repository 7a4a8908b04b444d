// The UI as the RenderSystem draws it: overlay items appended to the scene's frame, sprite
// textures uploaded once per renderer and freed with their sprite, world-space canvases projected
// through the drawing camera.
#include <gtest/gtest.h>

#include <variant>

#include "UIFixture.h"
#include "host/graphics/Camera.h"
#include "host/graphics/RenderSystem.h"
#include "host/render/Renderer.h"

using namespace host;

namespace {

class CountingRenderer final : public Renderer {
public:
    MeshId createMesh(const MeshData&) override { return MeshId{_next++}; }
    void updateMesh(MeshId, const MeshData&) override {}
    void destroyMesh(MeshId) override {}
    TextureId createTexture(int, int, const uint8_t*, bool) override {
        ++live;
        ++created;
        return TextureId{_next++};
    }
    void destroyTexture(TextureId) override { --live; }
    void render(const RenderFrame& frame) override { last = frame; }
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    void resize(int, int) override {}
    int width() const override { return 540; }
    int height() const override { return 960; }
    RenderStats stats() const override { return {}; }

    RenderFrame last;
    int live = 0, created = 0;

private:
    uint32_t _next = 1;
};

class RenderIntegrationTest : public testing_support::UIFixture {
protected:
    RenderIntegrationTest() { RenderSystem::of(world()).setRenderer(&renderer); }
    ~RenderIntegrationTest() override {
        if (!world().quitting()) world().quit();
        RenderSystem::of(world()).setRenderer(nullptr);
    }
    std::vector<OverlayQuad> drawnQuads() {
        std::vector<OverlayQuad> out;
        for (const OverlayItem& i : renderer.last.overlay)
            if (auto* q = std::get_if<OverlayQuad>(&i)) out.push_back(*q);
        return out;
    }
    static std::unique_ptr<Sprite> sprite() {
        Image img;
        img.width = img.height = 8;
        img.rgba.assign(8 * 8 * 4, 255);
        return Sprite::fromImage(std::move(img));
    }
    CountingRenderer renderer;
};

TEST_F(RenderIntegrationTest, TheOverlayOfEveryFrameCarriesTheCanvasesWithTheirTextures) {
    auto icon = sprite();
    Canvas* root = canvas("HUD");
    image("A", *root, {0, 0}, {100, 100})->setSprite(icon.get());
    image("B", *root, {200, 0}, {100, 100})->setSprite(icon.get());
    frames(3);
    std::vector<OverlayQuad> q = drawnQuads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_TRUE(q[0].texture);
    EXPECT_EQ(q[0].texture, q[1].texture) << "one texture per sprite";
    EXPECT_EQ(renderer.created, 1);
    // The screen is the renderer's: 540 x 960 scales the reference canvas by one half.
    EXPECT_NEAR(q[0].rect.w, 50.0f, 0.01f);
    icon.reset();  // the sprite goes away: its texture is freed with the next frame
    frames(1);
    EXPECT_EQ(renderer.live, 0);
}

TEST_F(RenderIntegrationTest, TexturesAreFreedWhenTheWorldShutsDown) {
    auto icon = sprite();
    image("A", *canvas("HUD"), {0, 0}, {100, 100})->setSprite(icon.get());
    frames(1);
    EXPECT_EQ(renderer.live, 1);
    world().quit();
    EXPECT_EQ(renderer.live, 0);
}

TEST_F(RenderIntegrationTest, WorldSpaceCanvasesAreProjectedThroughTheDrawingCamera) {
    GameObject* camObj = make("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform().setPosition({0, 2, -10});
    Camera* camera = camObj->addComponent<Camera>();

    GameObject* labelObj = make("Gate Label");
    auto* label = labelObj->addComponent<Canvas>();
    label->setRenderMode(RenderMode::WorldSpace);
    labelObj->transform().setPosition({1, 2, 0});
    labelObj->transform().setLocalScale({0.01f, 0.01f, 0.01f});
    label->rectTransform().setSizeDelta({100, 100});  // one world unit square
    image("Fill", *label, {0, 0}, {100, 100});
    Canvas* hud = canvas("HUD");
    image("Button", *hud, {0, 0}, {100, 100});
    frames(1);

    std::vector<OverlayQuad> q = drawnQuads();
    ASSERT_EQ(q.size(), 2u);
    // World-space canvases come first; their rect is where the camera sees the label's corners.
    Vec3 lo = camera->worldToScreenPoint({0.5f, 1.5f, 0});
    Vec3 hi = camera->worldToScreenPoint({1.5f, 2.5f, 0});
    EXPECT_NEAR(q[0].rect.x, lo.x, 0.05f);
    EXPECT_NEAR(q[0].rect.w, hi.x - lo.x, 0.05f);
    EXPECT_NEAR(q[0].rect.y, 960 - hi.y, 0.05f);
    EXPECT_NEAR(q[0].rect.h, hi.y - lo.y, 0.05f);
    // Behind the camera it is not drawn (and not hit).
    labelObj->transform().setPosition({1, 2, -20});
    frames(1);
    EXPECT_EQ(drawnQuads().size(), 1u);
}

}  // namespace
