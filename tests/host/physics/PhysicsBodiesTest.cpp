/*
 * These tests create bodies, run the world for a set number of 0.02 s steps, and compare poses,
 * velocities and ray hits with values worked out by hand. They cover how bodies fall, rest, slide
 * and push, what switching motion type, gravity, layer or enabled state does to them, and how
 * calls with stale ids or non-finite numbers are refused. Most of them use the fixture's floor,
 * whose top is at y = 0, so a unit cube at rest has its centre at 0.5.
 */
#include <cmath>
#include <string>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Bodies = PhysicsFixture;

// The 2.5 m fall takes about 0.7 s of the 3 s simulated, and the rest is time to settle.
TEST_F(Bodies, DynamicBoxFallsAndRestsOnTheFloor) {
    BodyId cube = box({0, 3, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic);
    steps(150);
    Pose p = physics.pose(cube);
    EXPECT_NEAR(p.position.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-3f);
    EXPECT_LT(physics.linearVelocity(cube).magnitude(), 0.05f);
    EXPECT_NEAR(physics.pose(floor).position.y, -0.5f, 1e-6f);  // static stays put
}

// The centre offset is scaled along with the shape: 0.5 * 2 puts the box's middle 1 m above the
// origin, with a half height of 1. A pose that gave the shape's centre would read y = 1 here, not
// 0.
TEST_F(Bodies, PoseIsTheOriginNotTheShapeCentre) {
    BodyDesc d;
    d.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
    d.centre = {0, 0.5f, 0};  // pivot at the bottom face
    d.scale = {2, 2, 2};
    d.position = {3, 0, 0};
    d.rotation = Quat::euler(0, 90, 0);
    BodyId b = physics.createBody(d);
    Pose p = physics.pose(b);
    EXPECT_NEAR(p.position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(Quat::angle(p.rotation, d.rotation), 0.0f, 0.1f);
    // The scaled shape spans 0..2 in y: a ray from above meets its top at y = 2.
    auto hit = physics.raycast({3, 5, 0}, Vec3::down(), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, b);
    EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f);
}

// The half height becomes 0.5 * 3 = 1.5 around the centre at y = 1, so the top is at 2.5.
TEST_F(Bodies, SetScaleResizesTheShapeAroundTheSamePose) {
    BodyId b = box({0, 1, 0}, {0.5f, 0.5f, 0.5f});
    physics.setScale(b, {1, 3, 1});
    auto hit = physics.raycast({0, 5, 0}, Vec3::down(), 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f);
    EXPECT_NEAR(physics.pose(b).position.y, 1.0f, 1e-5f);
}

// Runs the same push with rotation free and with all three axes locked; the cube should slide
// alike in both.
class PushedCube : public PhysicsFixture, public ::testing::WithParamInterface<AxisLock> {};

// With friction alone, a cube at 2 m/s stops after v² / (2 * mu * g), about 0.2 / mu metres. The
// bounds of 0.2 and 1.0 therefore allow a friction coefficient from about 0.2 to 1.
TEST_P(PushedCube, SlidesALittleAndStops) {
    BodyDesc d;
    d.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
    d.position = {0, 0.5f, 0};
    d.motion = MotionType::Dynamic;
    d.freezeRotation = GetParam();
    BodyId cube = physics.createBody(d);
    // Lets the cube settle on the floor first, so that the push starts from a resting contact.
    steps(10);
    physics.addImpulse(cube, {2, 0, 0});  // 2 m/s for the 1 kg cube
    steps(100);
    Pose p = physics.pose(cube);
    EXPECT_GT(p.position.x, 0.2f);
    EXPECT_LT(p.position.x, 1.0f);
    EXPECT_NEAR(p.position.z, 0.0f, 0.02f);
    EXPECT_LT(physics.linearVelocity(cube).magnitude(), 0.01f);
    EXPECT_LT(Quat::angle(p.rotation, Quat::identity()), 2.0f);  // no tumbling
}

INSTANTIATE_TEST_SUITE_P(Locks, PushedCube, ::testing::Values(AxisLock{}, AxisLock{true, true, true}),
                         [](const auto& info) { return std::string(info.param.x ? "RotationFrozen" : "FreeToTurn"); });

// The switch comes in mid-fall, when the cube already has speed. The height is read after the
// switch and must then hold exactly, so none of that speed may carry on. Switching back must set
// the cube falling again.
TEST_F(Bodies, KinematicBodyHoldsStillUntilMadeDynamicAgain) {
    BodyId cube = box({0, 3, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic);
    steps(5);
    physics.setKinematic(cube, true);
    float held = physics.pose(cube).position.y;
    steps(50);
    EXPECT_FLOAT_EQ(physics.pose(cube).position.y, held);
    EXPECT_EQ(physics.motion(cube), MotionType::Kinematic);
    physics.setKinematic(cube, false);
    steps(150);
    EXPECT_NEAR(physics.pose(cube).position.y, 0.5f, 0.02f);
}

TEST_F(Bodies, GravitySwitchAndVelocity) {
    BodyDesc d;
    d.shape = ShapeDesc::sphere(0.5f);
    d.position = {0, 5, 0};
    d.motion = MotionType::Dynamic;
    d.useGravity = false;
    // Without damping, 1 m/s for one second gives the 1 m expected below.
    d.linearDamping = 0;
    BodyId ball = physics.createBody(d);
    physics.setLinearVelocity(ball, {1, 0, 0});
    steps(50);  // one second
    EXPECT_NEAR(physics.pose(ball).position.x, 1.0f, 0.01f);
    EXPECT_NEAR(physics.pose(ball).position.y, 5.0f, 1e-4f);
    physics.setGravityEnabled(ball, true);
    // Ten steps are 0.2 s, in which gravity adds about -1.96 m/s, enough to pass -1.5.
    steps(10);
    EXPECT_LT(physics.linearVelocity(ball).y, -1.5f);
}

// The pusher's right face goes from x = -1.5 to 0.5 and meets the cube's left face at -0.5 about
// halfway. The cube must end up in front of it, with its centre near x = 1.
TEST_F(Bodies, KinematicBodyMovedBySetPosePushesADynamicOne) {
    BodyId pusher = box({-2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Kinematic);
    BodyId cube = box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic);
    steps(10);
    for (int i = 1; i <= 50; ++i) {
        // One small move before each step lets the world derive a velocity from the change of
        // pose: 0.04 m in 0.02 s is the 2 m/s checked at the end. A single jump to the goal would
        // not push the cube steadily.
        physics.setPose(pusher, {-2 + 0.04f * i, 0.5f, 0}, Quat::identity());
        physics.step(kStep);
    }
    EXPECT_GT(physics.pose(cube).position.x, 0.5f);
    EXPECT_NEAR(physics.linearVelocity(pusher).x, 2.0f, 0.01f);
}

TEST_F(Bodies, StaleIdsAreRejected) {
    BodyId cube = box({0, 3, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic, 0, 7);
    ASSERT_TRUE(physics.destroyBody(cube));
    // The slot is reused by the next body; the old id must not reach it.
    BodyId other = box({5, 3, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic, 0, 8);
    EXPECT_EQ(other.index, cube.index);
    EXPECT_NE(other, cube);
    // Cleared so that the counts below cover only the refused calls.
    log.clear();

    EXPECT_FALSE(physics.isValid(cube));
    EXPECT_FALSE(physics.destroyBody(cube));
    EXPECT_FALSE(physics.destroyBody(BodyId{}));
    physics.setPose(cube, {1, 1, 1}, Quat::identity());
    physics.setScale(cube, {2, 2, 2});
    physics.addImpulse(cube, {0, 100, 0});
    physics.setEnabled(cube, false);
    physics.setLayer(cube, 3);
    physics.setKinematic(cube, true);
    // One stale id is enough to refuse the pair, even though `other` is valid.
    physics.setIgnoreCollision(cube, other, true);
    EXPECT_FALSE(physics.moveCharacter(cube, {1, 0, 0}).flags);
    EXPECT_EQ(physics.userData(cube), 0u);
    EXPECT_EQ(physics.pose(cube).position, Vec3{});
    // A lower bound: ten calls from the first destroyBody to moveCharacter get a bad id, and the
    // reads after them may log as well.
    EXPECT_GE(log.countContaining("does not exist"), 9);

    // Non-finite input is refused too, before it reaches the simulation.
    const float nan = std::nanf("");
    physics.setPose(other, {nan, 0, 0}, Quat::identity());
    EXPECT_EQ(physics.moveCharacter(character({0, 0.02f, 0}), {0, nan, 0}).moved, Vec3{});
    EXPECT_FALSE(physics.raycast({0, nan, 0}, Vec3::down(), 10));
    EXPECT_FALSE(physics.checkSphere({nan, 0, 0}, 1));
    // Four calls were given a NaN but exactly two messages are expected, so not every refusal is
    // logged.
    EXPECT_EQ(log.countContaining("not finite"), 2);

    // No step has run since `other` was made, so its pose can be compared exactly. Any difference
    // would mean that a stale or non-finite call had reached it.
    Pose p = physics.pose(other);
    EXPECT_EQ(p.position, (Vec3{5, 3, 0}));
    EXPECT_TRUE(physics.isEnabled(other));
    EXPECT_EQ(physics.layer(other), 0);
    EXPECT_EQ(physics.motion(other), MotionType::Dynamic);
    EXPECT_EQ(physics.userData(other), 8u);
    EXPECT_EQ(physics.bodyCount(), 3u);  // the floor, `other` and the character
    steps(5);                            // and the world still steps
}

TEST_F(Bodies, DisabledBodyIsOutOfTheWorld) {
    BodyId cube = box({0, 3, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic);
    physics.setEnabled(cube, false);
    steps(50);
    EXPECT_NEAR(physics.pose(cube).position.y, 3.0f, 1e-6f);
    // value() needs a hit: the ray passes through the cube's place and goes on to the floor, 10 m
    // below its start.
    EXPECT_FALSE(physics.raycast({0, 10, 0}, Vec3::down(), 20).value().body == cube);
    physics.setEnabled(cube, true);
    steps(150);
    EXPECT_NEAR(physics.pose(cube).position.y, 0.5f, 0.02f);
}

// A sleeping body is not simulated until something wakes it, so each way of removing the support
// also has to wake the cube on top. Otherwise it would hang in the air at 1.75.
TEST_F(Bodies, SleepingBoxFallsWhenItsSupportGoesAway) {
    struct Case {
        const char* name;
        void (*removeSupport)(PhysicsWorld&, BodyId);
    };
    const Case cases[] = {
        {"destroyed", [](PhysicsWorld& w, BodyId s) { w.destroyBody(s); }},
        {"disabled", [](PhysicsWorld& w, BodyId s) { w.setEnabled(s, false); }},
        {"moved",
         [](PhysicsWorld& w, BodyId s) {
             w.setPose(s, {10, 1, 0}, Quat::identity());
         }},
        {"other layer", [](PhysicsWorld& w, BodyId s) { w.setLayer(s, 7); }},
    };
    // Set once for all cases. It affects only the one that moves the support to layer 7, as the
    // other bodies stay on layer 0.
    physics.setLayerCollision(0, 7, false);
    for (const Case& k : cases) {
        BodyId support = box({0, 1, 0}, {1, 0.25f, 1});
        BodyId cube = box({0, 1.75f, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic);
        steps(200);  // long enough to fall asleep
        ASSERT_NEAR(physics.pose(cube).position.y, 1.75f, 0.02f) << k.name;
        k.removeSupport(physics, support);
        // In 0.4 s of free fall the cube drops almost 0.8 m, far more than the 0.25 m needed to
        // pass 1.5.
        steps(20);
        EXPECT_LT(physics.pose(cube).position.y, 1.5f) << k.name;
        physics.destroyBody(cube);
        // In the "destroyed" case this id is already stale, and the call just returns false.
        physics.destroyBody(support);
    }
}

// In 1.2 s the cube falls about 7 m, so it ends far below the floor. The pair must give no events
// on the way through either.
TEST_F(Bodies, IgnoredPairPassesThrough) {
    BodyId cube = box({0, 2, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic);
    physics.setIgnoreCollision(cube, floor, true);
    steps(60);
    EXPECT_LT(physics.pose(cube).position.y, 0.0f);
    EXPECT_TRUE(physics.contacts().empty());
}

TEST_F(Bodies, MeshFloorCarriesABox) {
    auto mesh = std::make_shared<TriangleMesh>();
    // The quad lies at y = 0 in the mesh's own space, so the body's position puts the surface at y
    // = 1 and the cube comes to rest at 1.5.
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    BodyDesc d;
    d.shape = ShapeDesc::triangles(mesh);
    d.position = {20, 1, 0};
    // The request does not make createBody fail: the body is made static instead, and one message
    // is logged.
    d.motion = MotionType::Dynamic;  // not allowed: meshes are static
    BodyId ground = physics.createBody(d);
    EXPECT_EQ(physics.motion(ground), MotionType::Static);
    EXPECT_EQ(log.countContaining("static only"), 1);
    BodyId cube = box({20, 3, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic);
    steps(150);
    EXPECT_NEAR(physics.pose(cube).position.y, 1.5f, 0.05f);
}

}  // namespace
}  // namespace physics_test
