/*
 * These tests load the scene file "Main" and check the world it produces: objects, components,
 * field values, nested templates and the moment at which creation hooks run. Objects are looked up
 * by their path from the scene root, and references are compared by address with what that lookup
 * finds. Loading sets the fields of all objects before any hook runs, so a hook can rely on
 * objects that come later in the file. Loading the scene again replaces its objects but keeps the
 * data assets they refer to.
 */
#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "host/scene/World.h"

using namespace host;

namespace {

class SceneLoadTest : public ContentTest {
protected:
    // Builds each object's full path by walking up its parents, so "Eyes" becomes "Guard A/Eyes"
    // and then "Level/Guard A/Eyes". Inactive objects are found as well, which the checks on
    // "Managers/Child" need. If two objects share a path the last one wins; if there is none, the
    // test is marked failed and null is returned.
    GameObject* object(const char* path) {
        GameObject* go = nullptr;
        for (GameObject* g : world().allObjects()) {
            std::string p = g->name();
            for (Transform* t = g->transform().parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
            if (p == path) go = g;
        }
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // Passes a missing object on as null, so callers assert on the result before using it.
    Probe* probe(const char* path) {
        GameObject* go = object(path);
        return go ? go->getComponent<Probe>() : nullptr;
    }
};

TEST_F(SceneLoadTest, SetsObjectsComponentsAndFieldsOfEveryKind) {
    ASSERT_TRUE(world().loadScene("Main")) << log().dump();
    EXPECT_EQ(log().errors(), 0) << log().dump();

    GameObject* managers = object("Managers");
    ASSERT_NE(managers, nullptr);
    EXPECT_EQ(managers->tag(), "GameController");
    EXPECT_EQ(managers->layer(), World::nameToLayer("UI"));
    EXPECT_EQ(managers->transform().localPosition(), Vec3(1, 2, 3));
    // Compared as an angle with a tolerance, as the rotation goes through trigonometry and may
    // differ in the last bits.
    EXPECT_LT(Quat::angle(managers->transform().localRotation(), Quat::euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(managers->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(object("Managers/Child")->activeSelf());

    Probe* p = probe("Managers");
    Probe* door = probe("Level/Door");
    ASSERT_TRUE(p && door);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 7);
    EXPECT_EQ(p->big, 9007199254740993);  // 2^53 + 1: not rounded through a double
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->v2, Vec2(1, 2));
    EXPECT_EQ(p->v3, Vec3(1, 2, 3));
    EXPECT_EQ(p->q, Quat::identity());
    // Channels are bytes divided by 255, so the half-way value 128 gives about 0.502 and not 0.5.
    EXPECT_EQ(p->colour, Color(1, 128 / 255.0f, 0, 128 / 255.0f));
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->target.get(), object("Level/Door"));
    EXPECT_EQ(p->peer.get(), door);
    EXPECT_EQ(p->anchor.get(), &object("Managers/Child")->transform());
    EXPECT_EQ(p->settings.get(), AssetDatabase::load<TestSettings>("data/Settings.json"));
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->waypoints.size(), 3u);
    EXPECT_EQ(p->waypoints[0].get(), &object("Level/Door")->transform());
    EXPECT_EQ(p->waypoints[1].get(), &object("Managers/Child")->transform());
    // A null entry keeps its place, so the list still has three entries.
    EXPECT_EQ(p->waypoints[2].get(), nullptr);
    EXPECT_EQ(p->patrol.speed, 4.0f);
    // Laps stays at 0 while its neighbours in the struct have values.
    EXPECT_EQ(p->patrol.laps, 0);
    EXPECT_EQ(p->patrol.target.get(), managers);
    EXPECT_EQ(p->secret(), 5);

    EXPECT_EQ(door->count, 3);
    EXPECT_FALSE(door->enabled());
}

TEST_F(SceneLoadTest, NestedTemplateTakesInstanceMembersAndOverrides) {
    ASSERT_TRUE(world().loadScene("Main")) << log().dump();
    GameObject* guard = object("Level/Guard A");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->tag(), "Guard");                              // from the template
    EXPECT_EQ(guard->transform().localPosition(), Vec3(5, 0, 0));  // instance member
    Probe* g = guard->getComponent<Probe>();
    Probe* eyes = probe("Level/Guard A/Eyes");
    ASSERT_TRUE(g && eyes);
    EXPECT_EQ(g->count, 1);                            // template value kept
    EXPECT_EQ(g->speed, 9.0f);                         // overridden
    // The door lies outside the guard template, so this path can be resolved only against the
    // scene.
    EXPECT_EQ(g->target.get(), object("Level/Door"));  // override read in the scene's scope
    EXPECT_EQ(g->anchor.get(), &eyes->transform());    // template refs stay inside the copy
    EXPECT_EQ(g->peer.get(), eyes);
    EXPECT_EQ(eyes->target.get(), guard);           // "" is the template's root
    EXPECT_FALSE(eyes->gameObject().activeSelf());  // overridden object member
}

TEST_F(SceneLoadTest, CreationHooksRunAfterEveryFieldOfEveryObjectIsSet) {
    ASSERT_TRUE(world().loadScene("Main")) << log().dump();
    const AwakeRecord* managers = awakeOf("Managers");
    ASSERT_NE(managers, nullptr);
    EXPECT_EQ(managers->count, 7);
    EXPECT_TRUE(managers->targetSet);
    EXPECT_EQ(managers->peerCount, 3);  // the peer is later in the file, and already set
    const AwakeRecord* guard = awakeOf("Guard A");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->speed, 9.0f);  // overrides are in place before the hook
    EXPECT_EQ(guard->peerCount, 2);

    // A disabled behaviour is created (awake) but not enabled; inactive objects wait.
    Probe* door = object("Level/Door")->getComponent<Probe>();
    EXPECT_NE(awakeOf("Door"), nullptr);
    // Unlike the awake record, which exists for the door, this count stays at 0: the disabled
    // state was in place before the object came up.
    EXPECT_EQ(door->enables, 0);
    EXPECT_EQ(awakeOf("Child"), nullptr);
    EXPECT_EQ(awakeOf("Eyes"), nullptr);
    // Activation runs the creation hook that was held back while the object was inactive.
    object("Level/Guard A/Eyes")->setActive(true);
    EXPECT_NE(awakeOf("Eyes"), nullptr);
}

TEST_F(SceneLoadTest, ReloadBuildsFreshObjectsThatShareTheDataAsset) {
    ASSERT_TRUE(world().loadScene("Main"));
    Probe* first = probe("Managers");
    // A Ref notices when its object is destroyed; the raw pointer first does not and must not be
    // used after the second load.
    Ref<Probe> firstRef(first);
    // Taken before the reload, because first is gone afterwards. The asset itself is not part of
    // the scene and lives on, so its address can be compared.
    TestSettings* settings = first->settings.get();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(world().loadScene("Main"));
    EXPECT_FALSE(firstRef);
    Probe* second = probe("Managers");
    EXPECT_EQ(second->settings.get(), settings);
}

}  // namespace
