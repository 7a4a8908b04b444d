/*
 * Runs TransparentChecker in a headless world and reads back the alpha of box occluders after
 * whole frames. The fixture sets up the player, camera and checker once; each test then moves
 * occluders between two fixed spots, steps frames and looks at the renderers' materials. Occluders
 * that have a renderer start from one shared Material, so a change that leaked into it would show.
 */
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "host/graphics/Material.h"
#include "host/graphics/MeshFilter.h"
#include "host/graphics/MeshRenderer.h"
#include "host/physics/components/Collider.h"
#include "view/TransparentChecker.h"

namespace view_tests {
namespace {

using host::Vec3;

constexpr int kOccluderLayer = GameLayers::Wall;

// Camera at (0, 5, -5) looking at the player at the origin; occluders are moved onto or off the
// line between them.
class TransparentCheckerTest : public testing_support::HeadlessWorld {
protected:
    TransparentCheckerTest() {
        player = &make("Player")->transform();
        host::GameObject* cam = make("Main Camera");
        cam->transform().setPosition({0, 5, -5});
        checker = cam->addComponent<TransparentChecker>();
        checker->_layerMask = {"Obstacle", "Wall"};
        checker->_radius = 0.2f;
        // The camera is about 7.07 units from the player (the root of 5² + 5²), so 6.5 reaches
        // past the midpoint at 3.54 but not the whole line.
        checker->_castDistance = 6.5f;
        checker->_targetAlpha = 0.3f;
        checker->setPlayerTransform(player);
        shared.setColor({0.2f, 0.4f, 0.6f, 1.0f});
    }

    host::GameObject* occluder(const char* name, bool withRenderer = true) {
        host::GameObject* go = make(name);
        go->setLayer(kOccluderLayer);
        go->transform().setPosition(kAway);
        go->addComponent<host::BoxCollider>();
        // Without a renderer the object still has its collider, so it can be hit but offers no
        // material to fade.
        if (withRenderer) {
            go->addComponent<host::MeshFilter>()->setBuiltinMesh("Cube");
            go->addComponent<host::MeshRenderer>()->setSharedMaterial(&shared);
        }
        return go;
    }
    static void between(host::GameObject* go) { go->transform().setPosition(kBetween); }
    static void away(host::GameObject* go) { go->transform().setPosition(kAway); }
    // Needs an occluder with a renderer; the component is not checked for null.
    static float alpha(host::GameObject* go) { return go->getComponent<host::MeshRenderer>()->material().color().a; }

    static constexpr Vec3 kBetween{0, 2.5f, -2.5f};
    static constexpr Vec3 kAway{40, 0, 40};

    host::Material shared;
    host::Transform* player = nullptr;
    TransparentChecker* checker = nullptr;
};

TEST_F(TransparentCheckerTest, TheOccluderInBetweenTurnsTranslucentAndIsRestoredWhenAnotherTakesItsPlace) {
    host::GameObject* a = occluder("A");
    host::GameObject* b = occluder("B");
    host::GameObject* bare = occluder("Bare", false);

    between(a);
    // A single frame must bring the alpha all the way to the target; a gradual fade would fail
    // here.
    frames(1);
    EXPECT_FLOAT_EQ(alpha(a), 0.3f);
    EXPECT_FLOAT_EQ(alpha(b), 1.0f);
    // Only alpha changes, and only on A's own copy of the shared material.
    host::Color c = a->getComponent<host::MeshRenderer>()->material().color();
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
    EXPECT_FLOAT_EQ(shared.color().a, 1.0f);

    away(a);
    between(b);
    frames(1);
    EXPECT_FLOAT_EQ(alpha(a), 1.0f);
    EXPECT_FLOAT_EQ(alpha(b), 0.3f);

    // A hit without a renderer still replaces B as the occluder: B is restored and no target
    // material remains.
    away(b);
    between(bare);
    frames(1);
    EXPECT_FLOAT_EQ(alpha(b), 1.0f);
    EXPECT_EQ(checker->lastTargetMaterial(), nullptr);
}

TEST_F(TransparentCheckerTest, WithNothingInReachTheLastOccluderStaysTranslucent) {
    host::GameObject* a = occluder("A");
    between(a);
    frames(1);
    away(a);
    // Moving A out of reach is not enough to restore it, however many frames pass; the test above
    // shows that a new hit does that.
    frames(3);
    EXPECT_FLOAT_EQ(alpha(a), 0.3f);
    EXPECT_NE(checker->lastTargetMaterial(), nullptr);
}

TEST_F(TransparentCheckerTest, WithoutAPlayerNothingHappens) {
    host::GameObject* a = occluder("A");
    between(a);
    checker->setPlayerTransform(nullptr);
    frames(2);
    EXPECT_FLOAT_EQ(alpha(a), 1.0f);
}

TEST_F(TransparentCheckerTest, AnOccluderOnAnotherLayerIsIgnored) {
    host::GameObject* a = occluder("A");
    // Spot and collider match the first test, so only the layer can keep A opaque.
    a->setLayer(0);
    between(a);
    frames(2);
    EXPECT_FLOAT_EQ(alpha(a), 1.0f);
}

}  // namespace
}  // namespace view_tests
