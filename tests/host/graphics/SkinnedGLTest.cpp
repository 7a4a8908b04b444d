// A skinned body drawn through the RenderSystem and the real GL renderer on the offscreen driver:
// its pixels appear where its bones put it, frame after frame as the bone turns (the per-frame
// vertex upload), and leave the place the limb swung away from.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GLWindow.h"
#include "HeadlessWorld.h"
#include "host/graphics/Camera.h"
#include "host/graphics/Material.h"
#include "host/graphics/RenderSystem.h"
#include "host/graphics/SkinnedMeshRenderer.h"
#include "host/render/Image.h"
#include "host/render/Renderer.h"
#include "host/window/Window.h"

namespace {

using namespace host;

constexpr int kSize = 96;

class SkinnedGL : public testing_support::HeadlessWorld {
protected:
    static void SetUpTestSuite() {
        if (window || !failure.empty()) return;
        testing_support::GLWindow opened = testing_support::openGLWindow(kSize, kSize);
        window = std::move(opened.window);
        failure = std::move(opened.failure);
    }
    static void TearDownTestSuite() { window.reset(); }

    void SetUp() override {
        if (!window) GTEST_SKIP() << failure;
        RenderSystem::of(world()).setRenderer(window->renderer());
        // Looking along +z at an arm whose shoulder is 6 units ahead: a red block hanging one unit
        // below the shoulder.
        cameraObject = make("Camera");
        camera = cameraObject->addComponent<Camera>();
        camera->setFieldOfView(50);
        GameObject* body = make("Body");
        body->transform().setPosition({0, 0, 6});
        arm = &make("Arm", &body->transform())->transform();
        red.setColor({1, 0, 0});
        red.setUnlit(true);
        auto* skinned = body->addComponent<SkinnedMeshRenderer>();
        skinned->setSharedMaterial(&red);
        skinned->bones() = {arm};
        skinned->_parts = {{0, "Cube", {0, -1.5f, 0}, {}, {0.6f, 0.6f, 0.6f}, 12}};
        skinned->buildFromParts();
    }
    void TearDown() override {
        if (window) RenderSystem::of(world()).setRenderer(nullptr);
    }

    // Red at the pixel where `world` appears?
    bool redAt(const Image& picture, Vec3 worldPoint) const {
        Vec3 s = camera->worldToScreenPoint(worldPoint);
        int x = int(s.x), y = picture.height - 1 - int(s.y);  // screen y is up, rows go down
        const uint8_t* p = &picture.rgba[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 4];
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    }
    Image draw() {
        frames(1);
        Image picture;
        EXPECT_TRUE(window->renderer()->readPixels(picture.rgba, picture.width, picture.height));
        return picture;
    }

    static std::unique_ptr<Window> window;
    static std::string failure;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    Transform* arm = nullptr;
    Material red;
};

std::unique_ptr<Window> SkinnedGL::window;
std::string SkinnedGL::failure;

TEST_F(SkinnedGL, TheBodyIsDrawnWhereItsBonesPutIt) {
    const Vec3 below{0, -1.5f, 6}, right{1.5f, 0, 6}, left{-1.5f, 0, 6};
    Image rest = draw();
    ASSERT_EQ(rest.width, kSize);
    EXPECT_TRUE(redAt(rest, below));
    EXPECT_FALSE(redAt(rest, right));

    // Raised sideways a quarter turn: the block swings up to the right of the shoulder.
    arm->setLocalEulerAngles({0, 0, 90});
    Image raised = draw();
    EXPECT_TRUE(redAt(raised, right));
    EXPECT_FALSE(redAt(raised, below));

    // And on to the other side, in the next frame's upload.
    arm->setLocalEulerAngles({0, 0, -90});
    Image other = draw();
    EXPECT_TRUE(redAt(other, left));
    EXPECT_FALSE(redAt(other, right));
}

}  // namespace
