// Pointer rays of the main camera onto planes (hits and misses) and into the physics scene.
#include <gtest/gtest.h>

#include <optional>

#include "HeadlessWorld.h"
#include "host/graphics/Camera.h"
#include "host/graphics/RenderSystem.h"
#include "host/physics/components/Collider.h"
#include "host/render/NullRenderer.h"
#include "util/PhysicsHelper.h"

namespace util_tests {
namespace {

using host::Vec2;
using host::Vec3;
using Vantor::PhysicsHelper;

// Gives each test a world whose render system draws to a 200 x 100 null renderer, so that screen
// points can be turned into rays without a window.
class PhysicsHelperTest : public testing_support::HeadlessWorld {
protected:
    // The renderer is handed over in the constructor body, when the member is already built. The
    // destructor takes it back because the world belongs to the base class and outlives this
    // member; otherwise the system would keep a pointer to a destroyed renderer.
    PhysicsHelperTest() : _system(host::RenderSystem::of(world())) { _system.setRenderer(&_renderer); }
    ~PhysicsHelperTest() override { _system.setRenderer(nullptr); }

    // fov 90 on a 200 x 100 screen: at distance d the view spans +-d vertically, +-2d across.
    host::Camera* makeCamera(Vec3 position, Vec3 euler) {
        host::GameObject* go = make("Main Camera");
        go->setTag("MainCamera");
        go->transform().setPosition(position);
        go->transform().setEulerAngles(euler);
        host::Camera* camera = go->addComponent<host::Camera>();
        camera->setFieldOfView(90.0f);
        return camera;
    }

    host::NullRenderer _renderer{200, 100};
    host::RenderSystem& _system;
};

// An empty expected value means that the ray must miss the plane.
struct PlaneRayCase {
    const char* name;
    Vec3 cameraPosition, cameraEuler;
    host::Plane plane;
    Vec2 screen;
    std::optional<Vec3> expected;
};

// At height 10 the view reaches 20 across and 10 up from its centre. Pixel (150, 75) is halfway to
// the right and top edges, so it lands at x 10, z 5. The plane raised to 4 is only 6 away, which
// shrinks this to x 6, z 3.
const PlaneRayCase kPlaneRays[] = {
    {"StraightDown", {0, 10, 0}, {90, 0, 0}, {{0, 1, 0}, 0.0f}, {100, 50}, Vec3{0, 0, 0}},
    {"OffCentre", {0, 10, 0}, {90, 0, 0}, {{0, 1, 0}, 0.0f}, {150, 75}, Vec3{10, 0, 5}},
    {"RaisedPlane", {0, 10, 0}, {90, 0, 0}, {{0, 1, 0}, {0, 4, 0}}, {150, 75}, Vec3{6, 4, 3}},
    {"FromBelowTheGround", {0, -10, 0}, {-90, 0, 0}, {{0, 1, 0}, 0.0f}, {100, 50}, Vec3{0, 0, 0}},
    {"PlaneBehindTheCamera", {0, 10, 0}, {-90, 0, 0}, {{0, 1, 0}, 0.0f}, {100, 50}, std::nullopt},
    {"ParallelToThePlane", {0, 1, 0}, {0, 0, 0}, {{0, 1, 0}, 0.0f}, {100, 50}, std::nullopt},
};

TEST_F(PhysicsHelperTest, RaycastPlaneHitsOrReportsNone) {
    for (const PlaneRayCase& c : kPlaneRays) {
        SCOPED_TRACE(c.name);
        host::Camera* camera = makeCamera(c.cameraPosition, c.cameraEuler);
        std::optional<Vec3> got = PhysicsHelper::raycastPlane(c.plane, c.screen);
        // Stops the test on a mismatch, so that the expected point below is read only when there
        // is one.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_NEAR(got->x, c.expected->x, 1e-3f);
            EXPECT_NEAR(got->y, c.expected->y, 1e-3f);
            EXPECT_NEAR(got->z, c.expected->z, 1e-3f);
        }
        // Removed at once, so that the next case does not find two cameras with the main camera
        // tag.
        world().destroyImmediate(&camera->gameObject());
    }
}

// The explicit screen point, the default pointer position and the physics ray must all report a
// miss when there is no camera to cast from.
TEST_F(PhysicsHelperTest, WithoutAMainCameraEveryRayMisses) {
    EXPECT_FALSE(PhysicsHelper::raycastPlane(host::Plane{}, {100, 50}).has_value());
    EXPECT_FALSE(PhysicsHelper::raycastPlane(host::Plane{}).has_value());
    EXPECT_FALSE(PhysicsHelper::raycast(host::kAllLayers).has_value());
}

// The box reaches only 2 units from the origin, while the pointer's ray meets depth 10 at (-20, 0,
// -10). It is therefore missed first and hit after the move. A frame runs after each change before
// the next ray is cast.
TEST_F(PhysicsHelperTest, RaycastFindsTheColliderUnderThePointer) {
    makeCamera({0, 10, 0}, {90, 0, 0});
    host::GameObject* box = make("Box");
    box->addComponent<host::BoxCollider>()->setSize({4, 1, 4});
    frames(1);
    // The pointer rests at the origin of the screen (bottom-left): nothing there.
    EXPECT_FALSE(PhysicsHelper::raycast(host::kAllLayers).has_value());
    box->transform().setPosition({-20, 0, -10});  // bottom-left corner of the view at depth 10
    frames(1);
    auto hit = PhysicsHelper::raycast(host::kAllLayers);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, box->getComponent<host::BoxCollider>());
}

}  // namespace
}  // namespace util_tests
