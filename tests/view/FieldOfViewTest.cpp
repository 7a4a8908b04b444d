#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EventRecorder.h"
#include "HeadlessWorld.h"
#include "core/Dispatcher.h"
#include "core/Events.h"
#include "host/graphics/MeshFilter.h"
#include "host/physics/components/CharacterController.h"
#include "host/physics/components/Collider.h"
#include "view/FieldOfView.h"

namespace view_tests {
namespace {

using host::Vec3;

constexpr int kObstacleLayer = GameLayers::Obstacle;
constexpr int kPlayerLayer = GameLayers::Player;

class FieldOfViewTest : public testing_support::HeadlessWorld {
protected:
    FieldOfViewTest() { make("Dispatcher")->addComponent<Vantor::Dispatcher>(); }

    // A watcher at `at` facing `yaw` degrees, its mesh filter on the same object.
    FieldOfView* makeCone(Vec3 at, float yaw, float angle, float resolution, int iterations = 4) {
        host::GameObject* go = make("Watcher");
        go->transform().setPosition(at);
        go->transform().setRotation(host::Quat::euler(0, yaw, 0));
        filter = go->addComponent<host::MeshFilter>();
        FieldOfView* cone = go->addComponent<FieldOfView>();
        cone->_viewRadius = 5.0f;
        cone->_viewAngle = angle;
        cone->_meshResolution = resolution;
        cone->_edgeResolveIterations = iterations;
        cone->_edgeDstThreshold = 0.5f;
        cone->_obstacleMask = {"Obstacle", "Wall"};
        cone->_targetMask = {"Player"};
        cone->_viewMeshFilter = filter;
        return cone;
    }
    host::GameObject* makeWall(Vec3 centre, Vec3 size) {
        host::GameObject* go = make("Wall");
        go->setLayer(kObstacleLayer);
        go->transform().setPosition(centre);
        go->addComponent<host::BoxCollider>()->setSize(size);
        return go;
    }
    host::GameObject* makeTarget(Vec3 at, const std::string& tag = "Player") {
        host::GameObject* go = make(tag == "Player" ? "Player" : "Target");
        go->setTag(tag);
        go->setLayer(kPlayerLayer);
        go->transform().setPosition(at);
        go->addComponent<host::SphereCollider>()->setRadius(0.3f);
        return go;
    }
    // Outline points of the mesh (vertex 0 is the apex), in local space.
    static std::vector<Vec3> rim(const FieldOfView& cone) {
        const auto& p = cone.viewMesh().positions;
        return {p.begin() + (p.empty() ? 0 : 1), p.end()};
    }

    host::MeshFilter* filter = nullptr;
};

struct SweepCase {
    float angle;
    float resolution;
    int steps;  // rounded to the nearest integer, halves to even
};

TEST_F(FieldOfViewTest, AnUnobstructedSweepIsAnArcOfStepsPlusOnePoints) {
    const SweepCase cases[] = {
        {90, 1, 90}, {60, 0.5f, 30}, {45, 1, 45}, {5, 0.5f, 2} /* 2.5 rounds to 2 */, {7, 0.5f, 4} /* 3.5 to 4 */,
    };
    for (const SweepCase& c : cases) {
        FieldOfView* cone = makeCone({1, 0.5f, 2}, 30, c.angle, c.resolution);
        frames(1);
        const host::MeshData& mesh = cone->viewMesh();
        ASSERT_EQ(mesh.vertexCount(), std::size_t(c.steps + 2)) << c.angle << " x " << c.resolution;
        EXPECT_EQ(mesh.triangleCount(), std::size_t(c.steps));
        EXPECT_EQ(mesh.positions[0], Vec3{});
        // Local space: the sweep runs from -angle/2 to +angle/2 about local forward, radius 5,
        // every point pushed 0.1 along local z.
        const std::vector<Vec3> points = rim(*cone);
        for (int i = 0; i <= c.steps; ++i) {
            float a = (-c.angle / 2 + c.angle / float(c.steps) * float(i)) * host::kDeg2Rad;
            Vec3 expected{5 * std::sin(a), 0, 5 * std::cos(a) + 0.1f};
            EXPECT_NEAR(points[i].x, expected.x, 1e-3f) << i;
            EXPECT_NEAR(points[i].y, expected.y, 1e-3f) << i;
            EXPECT_NEAR(points[i].z, expected.z, 1e-3f) << i;
        }
        // Triangle k fans from the apex across points k and k + 1, facing up.
        for (std::size_t k = 0; k < mesh.triangleCount(); ++k) {
            EXPECT_EQ(mesh.indices[3 * k], 0u);
            EXPECT_EQ(mesh.indices[3 * k + 1], k + 1);
            EXPECT_EQ(mesh.indices[3 * k + 2], k + 2);
        }
        EXPECT_GT(mesh.normals[0].y, 0.99f);
        EXPECT_EQ(filter->customMesh()->positions, mesh.positions);
        EXPECT_EQ(filter->meshName(), "View Mesh");
        host::destroyImmediate(&cone->gameObject());
    }
}

TEST_F(FieldOfViewTest, AWallClipsTheFanAndEdgesAreRefinedByBisection) {
    // Watcher at the origin facing +z; a wall across the right part of the sector, 3 units ahead.
    makeWall({2.5f, 0.5f, 3.25f}, {3, 1, 0.5f});
    FieldOfView* cone = makeCone({0, 0.5f, 0}, 0, 90, 1, 4);
    frames(1);
    const std::vector<Vec3> points = rim(*cone);
    ASSERT_GT(points.size(), 91u) << "an edge adds points";
    // Every point is on the arc or on the wall's boundary as seen from the watcher: its front face
    // (z = 3, x from 1) or its left face (x = 1, z from 3 to 3.5).
    int onWall = 0, onArc = 0;
    float firstClippedYaw = 90;
    for (const Vec3& p : points) {
        Vec3 world{p.x, p.y, p.z - 0.1f};  // the watcher sits at the origin unturned
        if (std::fabs(world.magnitude() - 5.0f) < 1e-3f) {
            ++onArc;
            continue;
        }
        const bool front = std::fabs(world.z - 3.0f) < 1e-3f && world.x >= 1.0f - 1e-3f;
        const bool side = std::fabs(world.x - 1.0f) < 1e-3f && world.z >= 3.0f - 1e-3f && world.z <= 3.5f + 1e-3f;
        EXPECT_TRUE(front || side) << world.x << " " << world.z;
        firstClippedYaw = std::min(firstClippedYaw, std::atan2(world.x, world.z) * host::kRad2Deg);
        ++onWall;
    }
    EXPECT_GT(onWall, 25);
    EXPECT_GT(onArc, 55);
    // The corner the sight line grazes, (1, 3.5) at about 15.95 degrees, lies between rays 15 and
    // 16; four bisection steps find it to within 1/16 degree.
    EXPECT_NEAR(firstClippedYaw, std::atan2(1.0f, 3.5f) * host::kRad2Deg, 1.0f / 16.0f + 1e-3f);
}

TEST_F(FieldOfViewTest, UnderATurnedScaledParentTheRimIsInTheConesOwnSpace) {
    // The watcher sits on a turned, scaled guard; the rim is stored in the watcher's space, which
    // the parent's scale shrinks: taken back to the world, every point is on the arc or the wall.
    makeWall({2.5f, 0.5f, 3.25f}, {3, 1, 0.5f});
    host::GameObject* guard = make("Guard");
    guard->transform().setPosition({0.5f, 0.25f, -1});
    guard->transform().setRotation(host::Quat::euler(0, 25, 0));
    guard->transform().setLocalScale({2, 1, 2});
    FieldOfView* cone = makeCone({0, 0.5f, 0}, 0, 90, 1, 4);
    cone->transform().setParent(&guard->transform());
    frames(1);
    const host::Transform& self = cone->transform();
    const Vec3 eye = self.position();
    int onWall = 0, onArc = 0;
    for (const Vec3& p : rim(*cone)) {
        const Vec3 world = self.transformPoint(p - Vec3{0, 0, 0.1f});
        EXPECT_NEAR(world.y, eye.y, 1e-3f);
        const Vec3 flat{world.x - eye.x, 0, world.z - eye.z};
        if (std::fabs(flat.magnitude() - 5.0f) < 2e-3f) {
            ++onArc;
            continue;
        }
        const bool front = std::fabs(world.z - 3.0f) < 2e-3f && world.x >= 1.0f - 2e-3f;
        const bool side = std::fabs(world.x - 1.0f) < 2e-3f && world.z >= 3.0f - 2e-3f && world.z <= 3.5f + 2e-3f;
        EXPECT_TRUE(front || side) << world.x << " " << world.z;
        ++onWall;
    }
    EXPECT_GT(onWall, 10);
    EXPECT_GT(onArc, 30);
}

TEST_F(FieldOfViewTest, WithoutEdgeIterationsAnEdgeAddsNoPoints) {
    makeWall({2.5f, 0.5f, 3.25f}, {3, 1, 0.5f});
    FieldOfView* cone = makeCone({0, 0.5f, 0}, 0, 90, 1, 0);
    frames(1);
    EXPECT_EQ(cone->viewMesh().vertexCount(), 92u);
}

TEST_F(FieldOfViewTest, APlayerInSightFailsTheLevelAtEverySearchInOrder) {
    testing_support::EventRecorder rec;
    rec.listen<int>(Events::DISABLE_PLAYER_CONTROLLER);
    rec.listen<host::Object*>(Events::LEVEL_FAILED);
    FieldOfView* cone = makeCone({0, 0.5f, 0}, 0, 90, 1);
    host::GameObject* player = makeTarget({1, 0.5f, 3});

    runFor(0.19);
    EXPECT_TRUE(rec.events().empty()) << "the first search is 0.2 s after the start";
    runFor(0.05);
    ASSERT_EQ(rec.names(), (std::vector<std::string>{"DISABLE_PLAYER_CONTROLLER", "LEVEL_FAILED"}));
    EXPECT_EQ(rec.events()[0].payload, "0");
    EXPECT_EQ(rec.events()[0].sender, &cone->gameObject());
    EXPECT_EQ(rec.events()[1].payload, "Watcher");  // the vision cone component
    ASSERT_EQ(cone->visibleTargets().size(), 1u);
    EXPECT_EQ(cone->visibleTargets()[0].get(), &player->transform());

    runFor(0.4);
    EXPECT_EQ(rec.count("LEVEL_FAILED"), 3);
    EXPECT_EQ(rec.count("DISABLE_PLAYER_CONTROLLER"), 3);
}

TEST_F(FieldOfViewTest, FrozenGuardsNoLongerFailACompletedLevel) {
    testing_support::EventRecorder rec;
    rec.listen<host::Object*>(Events::LEVEL_FAILED);
    FieldOfView* cone = makeCone({0, 0.5f, 0}, 0, 90, 1);
    makeTarget({1, 0.5f, 3});
    frames(1);
    // What the exit gate sends when the target count is reached.
    Vantor::Dispatcher::instance()->dispatch<bool>(&cone->gameObject(),
                                                   Vantor::Event<bool>(Events::SET_MOVE_STATE_GUARD, false));
    runFor(1.0);
    EXPECT_EQ(rec.count("LEVEL_FAILED"), 0);
    EXPECT_EQ(cone->visibleTargets().size(), 1u) << "it still sees the player";
}

TEST_F(FieldOfViewTest, APlayerBehindAWallIsNotSeen) {
    testing_support::EventRecorder rec;
    rec.listen<host::Object*>(Events::LEVEL_FAILED);
    makeWall({0, 0.5f, 2}, {4, 1, 0.4f});
    FieldOfView* cone = makeCone({0, 0.5f, 0}, 0, 90, 1);
    makeTarget({0.5f, 0.5f, 4});
    runFor(0.5);
    EXPECT_EQ(rec.count("LEVEL_FAILED"), 0);
    EXPECT_TRUE(cone->visibleTargets().empty());
}

TEST_F(FieldOfViewTest, OnlyTargetsStrictlyInsideTheSectorAndInReachAreSeen) {
    struct Case {
        float viewAngle;
        Vec3 at;
        bool seen;
    };
    // Watcher at (0, 0.5, 0) facing +z, radius 5.
    const Case cases[] = {
        {90, {0, 0.5f, 4}, true},      // straight ahead
        {90, {2.9f, 0.5f, 3}, true},   // just inside half the opening
        {90, {3.1f, 0.5f, 3}, false},  // just outside
        {180, {3, 0.5f, 0}, false},    // exactly at half the opening (90 degrees): the test is strictly less
        {90, {0, 0.5f, -3}, false},    // behind
        {90, {0, 0.5f, 7}, false},     // out of reach
        {90, {0, 4.0f, 2.5f}, true},   // above: tested along the floor direction
    };
    for (const Case& c : cases) {
        FieldOfView* cone = makeCone({0, 0.5f, 0}, 0, c.viewAngle, 1);
        host::GameObject* target = makeTarget(c.at, "Chick");
        runFor(0.25);
        EXPECT_EQ(cone->visibleTargets().size(), c.seen ? 1u : 0u)
            << c.viewAngle << ": " << c.at.x << " " << c.at.y << " " << c.at.z;
        host::destroyImmediate(&cone->gameObject());
        host::destroyImmediate(target);
    }
}

TEST_F(FieldOfViewTest, ASeenTargetThatIsNotThePlayerSendsNothing) {
    testing_support::EventRecorder rec;
    rec.listen<int>(Events::DISABLE_PLAYER_CONTROLLER);
    rec.listen<host::Object*>(Events::LEVEL_FAILED);
    FieldOfView* cone = makeCone({0, 0.5f, 0}, 0, 90, 1);
    makeTarget({0, 0.5f, 3}, "Chick");
    runFor(0.5);
    EXPECT_EQ(cone->visibleTargets().size(), 1u);
    EXPECT_TRUE(rec.events().empty());
}

TEST_F(FieldOfViewTest, WithoutAMeshFilterTheConeLogsAndDoesNothing) {
    testing_support::EventRecorder rec;
    rec.listen<host::Object*>(Events::LEVEL_FAILED);
    FieldOfView* cone = makeCone({0, 0.5f, 0}, 0, 90, 1);
    cone->_viewMeshFilter = nullptr;
    makeTarget({0, 0.5f, 3});
    runFor(0.5);
    EXPECT_EQ(log().countContaining("[FieldOfView::Start] 'Watcher' has no view mesh filter."), 1) << log().dump();
    EXPECT_TRUE(rec.events().empty());
    EXPECT_EQ(cone->viewMesh().vertexCount(), 0u);
}

}  // namespace
}  // namespace view_tests
