// A small fixed scene drawn through the components, the RenderSystem and the real GL renderer on
// the offscreen driver, compared with a stored picture. HATCHWAY_UPDATE_GOLDEN=1 writes the
// picture instead (look at it before keeping it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "HeadlessWorld.h"
#include "host/core/Log.h"
#include "host/graphics/BlobShadowCaster.h"
#include "host/graphics/Camera.h"
#include "host/graphics/Light.h"
#include "host/graphics/Material.h"
#include "host/graphics/MeshFilter.h"
#include "host/graphics/MeshRenderer.h"
#include "host/graphics/RenderSystem.h"
#include "host/render/Image.h"
#include "host/render/Renderer.h"
#include "GLWindow.h"

namespace {

using namespace host;

constexpr int kSize = 128;
// Channels may differ by this much (driver rounding); a few edge pixels may differ by more.
constexpr int kTolerance = 6;
// A share of the picture: 0.01 * 128 * 128 = 163.84, cut to 163 pixels by the cast in the check.
constexpr double kMaxOffPixels = 0.01;

class GoldenImage : public testing_support::HeadlessWorld {
protected:
    static void SetUpTestSuite() {
        // One window serves the whole suite. When the tests are repeated in one process, a window
        // closed by the teardown is opened again, but an opening that failed with a message is not
        // retried.
        if (window || !failure.empty()) return;
        testing_support::GLWindow opened = testing_support::openGLWindow(kSize, kSize);
        window = std::move(opened.window);
        failure = std::move(opened.failure);
    }
    static void TearDownTestSuite() { window.reset(); }

    void SetUp() override {
        if (!window) GTEST_SKIP() << failure;
        RenderSystem::of(world()).setRenderer(window->renderer());
    }
    void TearDown() override {
        // The teardown also runs after a skip in SetUp, when there is no window and no renderer
        // was set.
        if (window) RenderSystem::of(world()).setRenderer(nullptr);
    }

    // The renderers are given raw pointers. The materials sit behind unique_ptr so that their
    // addresses stay the same when the vector grows.
    Material* material(Color c) {
        materials.push_back(std::make_unique<Material>());
        materials.back()->setColor(c);
        return materials.back().get();
    }
    GameObject* drawn(const char* name, const char* mesh, Material* m, Vec3 position, Vec3 scale = Vec3::one()) {
        GameObject* go = make(name);
        go->transform().setPosition(position);
        go->transform().setLocalScale(scale);
        go->addComponent<MeshFilter>()->setBuiltinMesh(mesh);
        go->addComponent<MeshRenderer>()->setSharedMaterial(m);
        return go;
    }

    static std::unique_ptr<Window> window;
    static std::string failure;
    std::vector<std::unique_ptr<Material>> materials;
};

std::unique_ptr<Window> GoldenImage::window;
std::string GoldenImage::failure;

TEST_F(GoldenImage, SmallDioramaMatchesTheStoredPicture) {
    GameObject* cam = make("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 4.2f, -4.6f});
    // Pitched down by 38 degrees from height 4.2, the middle of the view meets the ground about
    // 4.2 / tan(38) = 5.4 ahead, near z = 0.8, amid the objects.
    cam->transform().setEulerAngles({38, 0, 0});
    cam->addComponent<Camera>()->setFieldOfView(50);
    GameObject* sun = make("Sun");
    sun->transform().setEulerAngles({50, -30, 0});
    sun->addComponent<Light>()->setIntensity(1.15f);

    drawn("Ground", "Plane", material({0.64f, 0.88f, 0.66f}), {0, 0, 0});
    drawn("Crate", "Cube", material({1.0f, 0.62f, 0.45f}), {-1.6f, 0.5f, 1.0f})->transform().setEulerAngles({0, 25, 0});
    GameObject* player =
        drawn("Player", "Capsule", material({0.40f, 0.68f, 1.0f}), {1.2f, 0.6f, -0.5f}, Vec3::one() * 0.6f);
    player->addComponent<BlobShadowCaster>()->setRadius(0.55f);

    // A guard's vision fan, 80 degrees wide and 3 long, see-through.
    GameObject* fan = drawn("Fan", "", material({1.0f, 0.95f, 0.45f, 0.5f}), {0.5f, 0.02f, 2.5f});
    // After 200 degrees about y the fan's middle points along (-0.34, 0, -0.94), back towards the
    // camera. Its height of 0.02 keeps it off the ground plane at 0, where the two surfaces would
    // coincide.
    fan->transform().setEulerAngles({0, 200, 0});
    std::vector<Vec3> rim;
    // 17 points in steps of 5 degrees: i = 0 gives -40, i = 8 gives 0 and the point (0, 0, 3), i =
    // 16 gives 40. Sine for x and cosine for z measure the angle from the forward axis.
    for (int i = 0; i <= 16; ++i) {
        float a = (-40.0f + 5.0f * static_cast<float>(i)) * kDeg2Rad;
        rim.push_back({std::sin(a) * 3.0f, 0, std::cos(a) * 3.0f});
    }
    Primitives::fan({}, rim, fan->getComponent<MeshFilter>()->editMesh());

    frames(2);
    Image picture;
    ASSERT_TRUE(window->renderer()->readPixels(picture.rgba, picture.width, picture.height));
    ASSERT_EQ(picture.width, kSize);
    ASSERT_EQ(picture.height, kSize);

    const std::string golden = std::string(HATCHWAY_TEST_DATA) + "/golden/graphics_diorama.png";
    const char* update = std::getenv("HATCHWAY_UPDATE_GOLDEN");
    // Any value other than "1" still compares. Writing ends in a skip, so a run that made its own
    // reference is not reported as a pass.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        ASSERT_TRUE(picture.savePng(golden));
        GTEST_SKIP() << "wrote " << golden;
    }
    Image expected;
    ASSERT_TRUE(Image::load(golden, expected)) << "missing " << golden << "; run with HATCHWAY_UPDATE_GOLDEN=1";
    // The loop below indexes both pictures with the same offset, so their sizes must agree before
    // it starts.
    ASSERT_EQ(expected.width, picture.width);
    ASSERT_EQ(expected.height, picture.height);
    int off = 0, worst = 0;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        int d = 0;
        // The first three of a pixel's four bytes are compared and alpha is left out. A pixel
        // counts by its worst channel: differences of 2, 7 and 0 give 7, one pixel off, while a
        // difference of exactly 6 still passes.
        for (std::size_t c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(picture.rgba[i + c]) - int(expected.rgba[i + c])));
        worst = std::max(worst, d);
        if (d > kTolerance) ++off;
    }
    // Written as soon as one pixel is off, so the picture is there to look at even when the count
    // stays within the limit.
    if (off > 0) picture.savePng(::testing::TempDir() + "graphics_diorama_actual.png");
    EXPECT_LE(off, static_cast<int>(kMaxOffPixels * kSize * kSize))
        << "largest channel difference " << worst << "; the frame drawn is in " << ::testing::TempDir();
}

}  // namespace
