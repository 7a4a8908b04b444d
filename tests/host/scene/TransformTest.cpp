/*
 * Checks the transform hierarchy: how local and world poses follow from each other through
 * parents, how rotations turn into directions, how children are ordered and found, and which
 * operations count as a change. The tests build small chains of objects in a headless world, move
 * them through the public setters and compare the results with values worked out by hand. The last
 * test runs a table of operations on a chain of three and asks the lowest transform whether it
 * changed since a stamp taken beforehand.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "HeadlessWorld.h"

namespace {

using host::Quat;
using host::Vec3;

// Compares each component with a tolerance, because poses that went through rotations carry float
// rounding and would rarely match exactly.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public testing_support::HeadlessWorld {};

TEST_F(TransformTest, ChildFollowsParentPose) {
    auto& p = make("P")->transform();
    auto& c = make("C", &p)->transform();
    // Set before the parent moves, so the world position checked below has to come from the
    // parent's later pose.
    c.setLocalPosition({0, 0, 2});
    p.setPosition({1, 0, 0});
    p.setRotation(Quat::euler(0, 90, 0));  // yaw right: forward becomes +x
    p.setLocalScale({2, 2, 2});
    // The offset of 2 is doubled by the scale, turned from +z to +x by the yaw and added to the
    // parent's position: 1 + 2 * 2 = 5.
    expectNear(c.position(), {5, 0, 0});
    expectNear(c.forward(), {1, 0, 0});
    expectNear(c.inverseTransformPoint(c.position()), {0, 0, 0});
    // The inverse also takes the scale out again, which gives back the local offset of 2 and not
    // the world distance of 4.
    expectNear(p.inverseTransformPoint(c.position()), {0, 0, 2});
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPose) {
    auto& p = make("P")->transform();
    p.setPosition({10, 0, 0});
    auto& c = make("C")->transform();
    c.setPosition({1, 2, 3});
    c.setParent(&p, true);
    expectNear(c.position(), {1, 2, 3});
    // With the world pose kept, the local position absorbs the parent's offset: 1 - 10 = -9.
    expectNear(c.localPosition(), {-9, 2, 3});
    // Back at the root the local position equals the world position, {1, 2, 3}, which is the
    // starting point for the second case.
    c.setParent(nullptr, true);
    c.setParent(&p, false);
    expectNear(c.localPosition(), {1, 2, 3});
    // With false the local numbers stay and the object jumps by the parent's offset: 10 + 1 = 11.
    expectNear(c.position(), {11, 2, 3});
}

TEST_F(TransformTest, EulerRoundTripsAndDirections) {
    struct Case {
        Vec3 euler;
        // A zero vector means that no direction is given; the loop then checks the round trip
        // alone, as for {30, 45, 10}.
        Vec3 forward;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}},    {{0, 90, 0}, {1, 0, 0}},
        {{0, 180, 0}, {0, 0, -1}}, {{90, 0, 0}, {0, -1, 0}},  // pitch down
        {{30, 45, 10}, {}},
    };
    for (auto& k : cases) {
        Quat q = Quat::euler(k.euler);
        // Compares turned vectors and not the angles, since different Euler angles can describe
        // the same rotation, as at a pitch of 90. Forward and up together fix the whole rotation.
        expectNear(Quat::euler(q.eulerAngles()) * Vec3::forward(), q * Vec3::forward());
        expectNear(Quat::euler(q.eulerAngles()) * Vec3::up(), q * Vec3::up());
        if (k.forward.sqrMagnitude() > 0) expectNear(q * Vec3::forward(), k.forward);
    }
}

TEST_F(TransformTest, LookAtFacesTheTarget) {
    auto& t = make("T")->transform();
    t.setPosition({0, 0, 0});
    // The target is at the same height, so the object turns without pitching and its up stays +y.
    // The direction is {3, 0, 3} at length 1, about 0.707 in x and z.
    t.lookAt(Vec3{3, 0, 3});
    expectNear(t.forward(), Vec3{1, 0, 1}.normalized());
    expectNear(t.up(), {0, 1, 0});
}

TEST_F(TransformTest, ChildrenKeepOrderAndFindByPath) {
    auto& root = make("Root")->transform();
    auto& a = make("A", &root)->transform();
    make("B", &root);
    make("Deep", &a);
    ASSERT_EQ(root.childCount(), 2);
    EXPECT_EQ(root.getChild(0), &a);
    // The path starts at the children of the transform it is called on, so "Root" is not part of
    // it; a name that does not exist gives null.
    EXPECT_EQ(root.find("A/Deep")->gameObject().name(), "Deep");
    EXPECT_EQ(root.find("A/Missing"), nullptr);
    a.setAsLastSibling();
    // With two children the last index is 1, so A has changed places with B.
    EXPECT_EQ(root.getChild(1), &a);
}

// What follows world poses (the physics sync) skips transforms that did not change: every way of
// moving a transform, or an ancestor of it, must count as a change, and reading must not.
TEST_F(TransformTest, EveryMoveOfItOrAnAncestorCountsAsAChange) {
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas capture nothing; the arguments
        // run from the top of the chain down.
        void (*apply)(host::Transform& grand, host::Transform& parent, host::Transform& self);
        // Whether the lowest transform must report a change. Moving it to the root counts even
        // though its world pose stays the same, since its parent and local pose differ.
        bool changes;
    };
    const Case cases[] = {
        {"local position",
         [](auto&, auto&, auto& t) {
             t.setLocalPosition({1, 0, 0});
         },
         true},
        {"local rotation", [](auto&, auto&, auto& t) { t.setLocalRotation(Quat::euler(0, 30, 0)); }, true},
        {"local scale",
         [](auto&, auto&, auto& t) {
             t.setLocalScale({2, 2, 2});
         },
         true},
        {"local euler angles",
         [](auto&, auto&, auto& t) {
             t.setLocalEulerAngles({0, 10, 0});
         },
         true},
        {"position",
         [](auto&, auto&, auto& t) {
             t.setPosition({0, 1, 0});
         },
         true},
        {"rotation", [](auto&, auto&, auto& t) { t.setRotation(Quat::euler(5, 0, 0)); }, true},
        {"euler angles",
         [](auto&, auto&, auto& t) {
             t.setEulerAngles({0, 0, 5});
         },
         true},
        {"forward",
         [](auto&, auto&, auto& t) {
             t.setForward({1, 0, 0});
         },
         true},
        {"look at",
         [](auto&, auto&, auto& t) {
             t.lookAt(Vec3{4, 0, 4});
         },
         true},
        {"translate",
         [](auto&, auto&, auto& t) {
             t.translate({0, 0, 1});
         },
         true},
        {"rotate",
         [](auto&, auto&, auto& t) {
             t.rotate({0, 45, 0}, host::Space::World);
         },
         true},
        {"rotate around",
         [](auto&, auto&, auto& t) {
             t.rotateAround({1, 0, 0}, {0, 1, 0}, 90);
         },
         true},
        {"parent moved",
         [](auto&, auto& p, auto&) {
             p.setPosition({0, 0, 3});
         },
         true},
        {"grandparent turned", [](auto& g, auto&, auto&) { g.setLocalRotation(Quat::euler(0, 90, 0)); }, true},
        {"grandparent scaled",
         [](auto& g, auto&, auto&) {
             g.setLocalScale({1, 3, 1});
         },
         true},
        {"to the root, pose kept", [](auto&, auto&, auto& t) { t.setParent(nullptr, true); }, true},
        {"under the grandparent", [](auto& g, auto&, auto& t) { t.setParent(&g, false); }, true},
        {"read only",
         [](auto& g, auto&, auto& t) {
             (void)t.position();
             (void)t.rotation();
             (void)t.lossyScale();
             (void)t.localToWorldMatrix();
             (void)g.transformPoint({1, 1, 1});
         },
         false},
        {"sibling order", [](auto&, auto& p, auto&) { p.setAsLastSibling(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a new chain, so a change made by an earlier case cannot leak into it.
        // The earlier objects stay in the world, but the references here point at the new ones.
        auto& g = make("G")->transform();
        g.setPosition({1, 0, 0});
        auto& p = make("P", &g)->transform();
        // Gives P a neighbour, so that making P the last sibling really alters the order.
        make("Sibling", &g);
        auto& t = make("T", &p)->transform();
        t.setLocalPosition({0, 0, 2});
        // Taken after the chain is set up, so the moves above do not count; the next line confirms
        // that before the operation runs.
        const std::uint64_t before = world().changeStamp();
        EXPECT_FALSE(t.changedSince(before));
        c.apply(g, p, t);
        EXPECT_EQ(t.changedSince(before), c.changes);
        EXPECT_FALSE(t.changedSince(world().changeStamp())) << "a change is stamped once, when it happens";
    }
}

}  // namespace
