// Which camera is main and which draws, and the conversions between world, viewport and screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "RecordingRenderer.h"
#include "host/graphics/Camera.h"
#include "host/graphics/RenderSystem.h"
#include "host/input/Screen.h"

namespace {

using namespace host;

// The enabled flag belongs to the camera component and active to its object. A camera needs both
// to be main or to draw.
struct CameraSpec {
    const char* tag;
    bool enabled;
    bool active;
    float depth;
};

// The two expectations are separate because main goes by tag and then creation order, while
// drawing goes by depth.
struct SelectionCase {
    const char* name;
    std::vector<CameraSpec> cameras;
    int main;     // index into cameras, -1: none
    int drawing;  // likewise
};

// In HighestDepthDraws the depths are 0, 5 and 1. No camera is tagged, so main is the first, index
// 0, while index 1 draws with depth 5. In TaggedCameraWinsOverAnEarlierOne the depths are equal,
// and the earlier camera draws although the later one is main.
const SelectionCase kSelection[] = {
    {"OneUntaggedCamera", {{"Untagged", true, true, 0}}, 0, 0},
    {"TaggedCameraWinsOverAnEarlierOne", {{"Untagged", true, true, 0}, {"MainCamera", true, true, 0}}, 1, 0},
    {"DisabledTaggedCameraFallsBackToFirstEnabled",
     {{"MainCamera", false, true, 0}, {"Untagged", true, true, 0}},
     1,
     1},
    {"TaggedCameraOnInactiveObjectIsNotMain", {{"MainCamera", true, false, 0}, {"Untagged", true, true, 0}}, 1, 1},
    {"NoEnabledCamera", {{"MainCamera", false, true, 0}, {"Untagged", true, false, 0}}, -1, -1},
    {"HighestDepthDraws",
     {{"Untagged", true, true, 0}, {"Untagged", true, true, 5}, {"Untagged", true, true, 1}},
     0,
     1},
    {"MainNeedNotBeTheDrawingCamera", {{"MainCamera", true, true, -1}, {"Untagged", true, true, 0}}, 0, 1},
    {"DisabledDeepCameraDoesNotDraw", {{"Untagged", true, true, 0}, {"Untagged", false, true, 9}}, 0, 0},
};

class CameraSelection : public testing_support::HeadlessWorld {};

TEST_F(CameraSelection, MainAndDrawingCameraFollowTagsEnabledActiveAndDepth) {
    for (const SelectionCase& c : kSelection) {
        SCOPED_TRACE(c.name);
        std::vector<Camera*> made;
        std::vector<GameObject*> objects;
        for (std::size_t i = 0; i < c.cameras.size(); ++i) {
            const CameraSpec& s = c.cameras[i];
            GameObject* go = make(std::string(c.name) + std::to_string(i));
            go->setTag(s.tag);
            Camera* cam = go->addComponent<Camera>();
            cam->setDepth(s.depth);
            // Switching off comes after the component was added, so the cases cover cameras that
            // have to drop out of the choice, not just ones that never entered it.
            cam->setEnabled(s.enabled);
            go->setActive(s.active);
            made.push_back(cam);
            objects.push_back(go);
        }
        EXPECT_EQ(Camera::main(), c.main < 0 ? nullptr : made[std::size_t(c.main)]);
        EXPECT_EQ(Camera::current(), c.drawing < 0 ? nullptr : made[std::size_t(c.drawing)]);
        // Both choices look across the whole world, so the cameras of one case must be gone before
        // the next case starts. The check below shows that main keeps no pointer to a destroyed
        // camera.
        for (GameObject* go : objects) world().destroyImmediate(go);
        EXPECT_EQ(Camera::main(), nullptr);
    }
}

TEST_F(CameraSelection, ReEnablingKeepsCreationOrderForTheFallback) {
    Camera* first = make("First")->addComponent<Camera>();
    Camera* second = make("Second")->addComponent<Camera>();
    // Switching a camera off and on must not move it behind the others. If it were put back at the
    // end of the order, second would stay main.
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->setEnabled(true);
    EXPECT_EQ(Camera::main(), first);
}

// A 200 x 100 target: aspect 2.
class CameraConversions : public testing_support::HeadlessWorld {
protected:
    CameraConversions() { RenderSystem::of(world()).setRenderer(&renderer); }
    // The destructor body runs before the renderer member and the world in the base class are
    // destroyed, so both still exist while the RenderSystem lets go of the pointer.
    ~CameraConversions() override { RenderSystem::of(world()).setRenderer(nullptr); }
    graphics_test::RecordingRenderer renderer{200, 100};
};

struct ConversionCase {
    const char* name;
    Vec3 position;
    // Degrees. A yaw of 90 looks along +x, so from (1, 0, 1) the point (6, 0, 1) is 5 straight
    // ahead. A pitch of 90 looks down: from height 10 the view spans 10 up and 20 sideways, so
    // (10, 0, 5) lands at 100 + 50 = 150 and 50 + 25 = 75.
    Vec3 euler;
    // The full vertical angle. 53.130102 has a half-angle tangent of 0.5, so at distance 2 the
    // view reaches 1 upwards and (0, 1, 2) lies on the top edge, y = 100.
    float fov;
    bool orthographic;
    // Half the height of the view in world units. With size 5 and aspect 2 the half-width is 10,
    // so (5, 2.5) is halfway to both edges, at pixel (150, 75), whatever the distance.
    float orthographicSize;
    Vec3 world;
    Vec3 screen;  // expected: pixels from the bottom-left, z the distance along the view
};

// fov 90: at distance d the view spans +-d vertically and +-2d horizontally.
const ConversionCase kConversions[] = {
    {"CentreOfView", {0, 0, 0}, {0, 0, 0}, 90, false, 5, {0, 0, 5}, {100, 50, 5}},
    {"HalfwayToTheRightEdge", {0, 0, 0}, {0, 0, 0}, 90, false, 5, {5, 0, 5}, {150, 50, 5}},
    {"TopEdge", {0, 0, 0}, {0, 0, 0}, 90, false, 5, {0, 5, 5}, {100, 100, 5}},
    {"BottomLeftCorner", {0, 0, 0}, {0, 0, 0}, 90, false, 5, {-10, -5, 5}, {0, 0, 5}},
    {"FartherPointsMoveLess", {0, 0, 0}, {0, 0, 0}, 90, false, 5, {5, 0, 10}, {125, 50, 10}},
    {"NarrowerFieldOfView", {0, 0, 0}, {0, 0, 0}, 53.130102f, false, 5, {0, 1, 2}, {100, 100, 2}},
    {"CameraLookingDownFromAbove", {0, 10, 0}, {90, 0, 0}, 90, false, 5, {10, 0, 5}, {150, 75, 10}},
    {"CameraTurnedRight", {1, 0, 1}, {0, 90, 0}, 90, false, 5, {6, 0, 1}, {100, 50, 5}},
    {"Orthographic", {0, 0, 0}, {0, 0, 0}, 90, true, 5, {5, 2.5f, 3}, {150, 75, 3}},
    {"OrthographicIgnoresDistance", {0, 0, 0}, {0, 0, 0}, 90, true, 5, {5, 2.5f, 30}, {150, 75, 30}},
};

// One tolerance serves pixels and world units. Near 150 a float resolves about 0.000015, which
// leaves room for rounding in the matrices.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraConversions, WorldScreenViewportAndRaysAgree) {
    for (const ConversionCase& c : kConversions) {
        SCOPED_TRACE(c.name);
        GameObject* go = make(c.name);
        go->transform().setPosition(c.position);
        go->transform().setEulerAngles(c.euler);
        Camera* cam = go->addComponent<Camera>();
        cam->setFieldOfView(c.fov);
        cam->setOrthographic(c.orthographic);
        cam->setOrthographicSize(c.orthographicSize);
        EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);

        expectNear(cam->worldToScreenPoint(c.world), c.screen);
        // Viewport coordinates are pixels divided by the target size, with z left alone: (150, 75,
        // 3) becomes (0.75, 0.75, 3). The two inverse calls need that z to know how far out to
        // place the point.
        expectNear(cam->worldToViewportPoint(c.world), {c.screen.x / 200, c.screen.y / 100, c.screen.z});
        expectNear(cam->screenToWorldPoint(c.screen), c.world);
        expectNear(cam->viewportToWorldPoint({c.screen.x / 200, c.screen.y / 100, c.screen.z}), c.world);

        // The ray through the screen point starts on the near plane and passes through the point.
        Ray ray = cam->screenPointToRay({c.screen.x, c.screen.y});
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-4f);
        // The near plane is measured along the view direction. The plain distance from the camera
        // would be larger for a ray away from the centre.
        EXPECT_NEAR(Vec3::dot(ray.origin - c.position, go->transform().forward()), cam->nearClipPlane(), 1e-3f);
        Vec3 toPoint = c.world - ray.origin;
        // The direction has length 1, so the dot product is the distance along the ray. getPoint
        // gives back the world point only if that point lies on the ray, and the check for a
        // positive value rules out a ray pointing the wrong way.
        float along = Vec3::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0);
        expectNear(ray.getPoint(along), c.world);
        world().destroyImmediate(go);
    }
}

TEST_F(CameraConversions, PointsBehindTheCameraHaveNegativeDepth) {
    Camera* cam = make("Cam")->addComponent<Camera>();
    // The depth keeps its sign, which tells a point behind the camera from one in front.
    EXPECT_NEAR(cam->worldToScreenPoint({0, 0, -4}).z, -4.0f, 1e-5f);
}

TEST_F(CameraConversions, AspectFollowsTheTargetUnlessSet) {
    Camera* cam = make("Cam")->addComponent<Camera>();
    // The resize comes after the camera was made, so an aspect stored at creation would still be
    // 2. The expected value is 300 / 600 = 0.5. A set aspect overrides this until resetAspect
    // returns to the target's.
    renderer.resize(300, 600);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    EXPECT_EQ(cam->pixelWidth(), 300);
    cam->setAspect(1.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    cam->resetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
}

// Uses the CameraSelection fixture because CameraConversions would install a renderer, and its
// size would be used instead.
TEST_F(CameraSelection, WithoutRendererTheInputScreenSetsTheSize) {
    Camera* cam = make("Cam")->addComponent<Camera>();
    EXPECT_EQ(cam->pixelWidth(), Screen::kDefaultWidth);
    EXPECT_EQ(cam->pixelHeight(), Screen::kDefaultHeight);
}

}  // namespace
