/*
 * These tests build object trees from templates with World::instantiate and check which object
 * each reference in the result points to. A template can place other templates and override their
 * fields, so references are resolved per placement: those inside a placed template stay in that
 * placement, while overrides are read in the scope of the template that makes them. The tests also
 * cover the pose and parent arguments, and that creation hooks run after the overrides are stored.
 */
#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "host/scene/World.h"

using namespace host;

namespace {

class InstantiateTest : public ContentTest {
protected:
    ObjectTemplate* level() { return AssetDatabase::load<ObjectTemplate>("templates/Level.json"); }
    // Takes a path relative to root, such as "G1/Eyes", and gives null if nothing is there. The
    // tests mostly use the result directly, so a wrong path crashes instead of failing a check.
    static GameObject* child(GameObject* root, const char* path) {
        Transform* t = root->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_F(InstantiateTest, TwoInstancesAreIndependentAndReferToTheirOwnCopy) {
    ObjectTemplate* tmpl = level();
    ASSERT_NE(tmpl, nullptr) << log().dump();
    // Both come from one template object, so a reference resolved once and kept in the template
    // would make the second instance point into the first.
    GameObject* a = world().instantiate(*tmpl, Vec3(0, 0, 0), Quat::identity());
    GameObject* b = world().instantiate(*tmpl, Vec3(100, 0, 0), Quat::identity());
    ASSERT_TRUE(a && b) << log().dump();
    EXPECT_EQ(log().errors(), 0) << log().dump();
    EXPECT_NE(a, b);

    for (GameObject* root : {a, b}) {
        Probe* r = root->getComponent<Probe>();
        ASSERT_EQ(r->waypoints.size(), 3u);
        EXPECT_EQ(r->waypoints[0].get(), &child(root, "Exit")->transform());
        EXPECT_EQ(r->waypoints[1].get(), &child(root, "G2")->transform());
        EXPECT_EQ(r->waypoints[2].get(), &child(root, "G1/Eyes")->transform());  // into a placed template
        Probe* g1 = child(root, "G1")->getComponent<Probe>();
        Probe* g2 = child(root, "G2")->getComponent<Probe>();
        EXPECT_EQ(g1->target.get(), child(root, "Exit"));
        // The level overrides count on G1 only; G2, placed from the same template, keeps the
        // template's own 1.
        EXPECT_EQ(g1->count, 11);
        EXPECT_EQ(g2->count, 1);
        EXPECT_EQ(g2->target.get(), nullptr);
        // The guard template placed twice: each placement's refs point into itself.
        EXPECT_EQ(g1->peer.get(), child(root, "G1/Eyes")->getComponent<Probe>());
        EXPECT_EQ(g2->peer.get(), child(root, "G2/Eyes")->getComponent<Probe>());
        EXPECT_EQ(child(root, "G2/Eyes")->getComponent<Probe>()->target.get(), child(root, "G2"));
    }
    // Changing, and then destroying, the first instance must leave the second as it was, which
    // rules out shared components and references across the two.
    child(a, "G1")->getComponent<Probe>()->count = 99;
    EXPECT_EQ(child(b, "G1")->getComponent<Probe>()->count, 11);
    world().destroyImmediate(a);
    EXPECT_EQ(child(b, "G1")->getComponent<Probe>()->target.get(), child(b, "Exit"));
}

// A template whose root places another template: a variant with additions and overrides.
TEST_F(InstantiateTest, VariantOfATemplate) {
    auto* elite = AssetDatabase::load<ObjectTemplate>("templates/Elite.json");
    ASSERT_NE(elite, nullptr);
    GameObject* root = world().instantiate(*elite);
    ASSERT_NE(root, nullptr) << log().dump();
    EXPECT_EQ(log().errors(), 0) << log().dump();
    EXPECT_EQ(root->name(), "Elite");
    // The tag is not the variant's own: it comes through from the guard template, while the name
    // is replaced.
    EXPECT_EQ(root->tag(), "Guard");
    EXPECT_EQ(root->transform().localScale(), Vec3(2, 2, 2));
    ASSERT_NE(root->getComponent<Marker>(), nullptr);
    EXPECT_EQ(root->getComponent<Marker>()->id, 3);
    Probe* p = root->getComponent<Probe>();
    Probe* eyes = child(root, "Eyes")->getComponent<Probe>();
    EXPECT_EQ(p->count, 5);
    EXPECT_EQ(p->speed, 1.5f);
    EXPECT_EQ(p->target.get(), child(root, "Hat"));
    EXPECT_EQ(p->anchor.get(), &child(root, "Eyes")->transform());
    EXPECT_FALSE(eyes->enabled());
    // Zero shows that the component was already disabled when the object came up, not switched on
    // first and off afterwards.
    EXPECT_EQ(eyes->enables, 0);
    ASSERT_EQ(eyes->waypoints.size(), 2u);
    EXPECT_EQ(eyes->waypoints[0].get(), &eyes->transform());
    EXPECT_EQ(eyes->waypoints[1].get(), &root->transform());
    EXPECT_EQ(eyes->target.get(), root);  // the inner template's own value stays
}

TEST_F(InstantiateTest, PoseAndParent) {
    ObjectTemplate* guard = AssetDatabase::load<ObjectTemplate>("templates/Guard.json");
    ASSERT_NE(guard, nullptr);
    GameObject* holder = make("Holder");
    holder->transform().setPosition({10, 0, 0});

    // With a parent and no pose, the template's own position is kept as a local one, so the object
    // lands at the holder, x = 10 in the world.
    GameObject* kept = world().instantiate(*guard, &holder->transform());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->transform().parent(), &holder->transform());
    EXPECT_EQ(kept->transform().localPosition(), Vec3(0, 0, 0));  // template pose, local to the parent

    Quat turn = Quat::euler(0, 90, 0);
    // A pose given along with a parent is in world space. The holder stands at x = 10, so the
    // local x must come out as 1 - 10 = -9.
    GameObject* placed = world().instantiate(*guard, Vec3(1, 2, 3), turn, &holder->transform());
    ASSERT_NE(placed, nullptr);
    // Compared with a tolerance, because the world pose is recomputed through the parent.
    EXPECT_LT((placed->transform().position() - Vec3(1, 2, 3)).magnitude(), 1e-5f);
    EXPECT_LT(Quat::angle(placed->transform().rotation(), turn), 0.01f);
}

TEST_F(InstantiateTest, CreationHooksSeeOverriddenFields) {
    GameObject* root = world().instantiate(*level());
    ASSERT_NE(root, nullptr);
    const AwakeRecord* g1 = awakeOf("G1");
    ASSERT_NE(g1, nullptr);
    // The record holds what the hook saw when it ran: 11 is the override, where the template's own
    // value of 1 would mean the hook ran too early.
    EXPECT_EQ(g1->count, 11);
    EXPECT_TRUE(g1->targetSet);
    EXPECT_EQ(g1->peerCount, 2);
}

}  // namespace
