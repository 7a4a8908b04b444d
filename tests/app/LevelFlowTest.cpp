// The level list and number: the index follows the saved number and wraps, the number keeps
// counting, and one level instance exists at a time.
#include <gtest/gtest.h>

#include <climits>

#include "HeadlessWorld.h"
#include "app/Level.h"
#include "app/LevelGenerator.h"
#include "app/LevelManager.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"

namespace {

class LevelFlow : public testing_support::HeadlessWorld {
protected:
    LevelFlow() {
        host::installContentLoader();
        host::AssetDatabase::setRoot(HATCHWAY_TEST_DATA "/app");
    }
    ~LevelFlow() override { _world.reset(); }
    LevelManager& manager() {
        EXPECT_TRUE(world().loadScene("LevelFlow"));
        return *world().findObjectOfType<LevelManager>();
    }
    DataSO& data() { return *host::AssetDatabase::load<DataSO>("data/DataSO.json"); }
    std::string levelName(LevelSO* l) { return l ? l->levelPrefab->name() : "none"; }
};

TEST_F(LevelFlow, IndexFollowsTheSavedNumber) {
    struct Case {
        int saved;
        int index;
        int shown;
    } cases[] = {{1, 0, 1}, {5, 4, 5}, {6, 0, 6}, {12, 1, 12}, {0, 0, 1}, {-7, 0, 1}};
    for (const Case& c : cases) {
        host::AssetDatabase::unloadAll();
        data().level = c.saved;
        LevelManager& m = manager();
        m.initialize();
        EXPECT_EQ(m.levelIndex(), c.index) << "saved level " << c.saved;
        EXPECT_EQ(m.level(), c.shown) << "saved level " << c.saved;
    }
}

TEST_F(LevelFlow, NextLevelWrapsWhileTheNumberKeepsCounting) {
    data().level = 5;
    LevelManager& m = manager();
    m.initialize();
    EXPECT_EQ(m.levelIndex(), 4);
    LevelSO* next = m.nextLevel();
    EXPECT_EQ(m.levelIndex(), 0);
    EXPECT_EQ(m.level(), 6);
    EXPECT_EQ(next, m.currentLevel());
    EXPECT_EQ(next, host::AssetDatabase::load<LevelSO>("levels/Level1.json"));
}

// Level select plays an earlier level again: the saved number never drops, and the levels after
// it are played until the saved one is reached again; only then does the number count on.
TEST_F(LevelFlow, PlayingAnEarlierLevelNeverLowersTheSavedLevel) {
    data().level = 4;
    LevelManager& m = manager();
    m.initialize();
    EXPECT_EQ(m.playLevel(0), nullptr);
    EXPECT_EQ(m.playLevel(5), nullptr) << "not reached yet";
    ASSERT_EQ(m.playLevel(2), host::AssetDatabase::load<LevelSO>("levels/Level2.json"));
    EXPECT_EQ(m.playedLevel(), 2);
    EXPECT_EQ(m.level(), 4);
    struct Step {
        int played, saved, index;
    } steps[] = {{3, 4, 2}, {4, 4, 3}, {5, 5, 4}, {6, 6, 0}};
    for (const Step& k : steps) {
        LevelSO* next = m.nextLevel();
        EXPECT_EQ(m.playedLevel(), k.played);
        EXPECT_EQ(m.level(), k.saved) << "played " << k.played;
        EXPECT_EQ(m.levelIndex(), k.index) << "played " << k.played;
        EXPECT_EQ(next, m.currentLevel());
        EXPECT_GE(data().level, 4);
    }
    EXPECT_EQ(m.playLevel(6), m.currentLevel()) << "the saved level itself plays as usual";
    EXPECT_EQ(m.playedLevel(), 6);
}

// The number stops at the largest int instead of overflowing; the template then stays with it, so
// the index is still the one a restart derives from the number.
TEST_F(LevelFlow, NumberSaturatesAtTheLargestInt) {
    // Five templates: the index of number n is (n - 1) % 5.
    struct Case {
        int saved;
        int after;  // the number after one nextLevel(); its index follows
    } cases[] = {{INT_MAX - 2, INT_MAX - 1}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        host::AssetDatabase::unloadAll();
        data().level = c.saved;
        LevelManager& m = manager();
        m.initialize();
        m.nextLevel();
        EXPECT_EQ(m.level(), c.after);
        EXPECT_EQ(m.levelIndex(), (c.after - 1) % 5);
    }
    LevelManager& m = *world().findObjectOfType<LevelManager>();
    m.nextLevel();
    EXPECT_EQ(data().level, INT_MAX);
    EXPECT_EQ(m.levelIndex(), (INT_MAX - 1) % 5);
}

TEST_F(LevelFlow, EmptyListWarnsAndPlaysNothing) {
    ASSERT_TRUE(world().loadScene("NoLevels"));
    auto* m = world().findObjectOfType<LevelManager>();
    m->initialize();
    EXPECT_EQ(log().count(host::LogLevel::Warning, "[LevelManager::initialize] Level count is zero!"), 1);
    EXPECT_EQ(m->currentLevel(), nullptr);
    EXPECT_EQ(m->nextLevel(), nullptr);
}

TEST_F(LevelFlow, OneLevelInstanceAtATime) {
    manager().initialize();
    auto* gen = world().findObjectOfType<LevelGenerator>();
    auto* a = host::AssetDatabase::load<LevelSO>("levels/Level1.json");
    auto* b = host::AssetDatabase::load<LevelSO>("levels/Level2.json");
    host::Ref<host::GameObject> first(gen->loadLevel(a));
    host::Ref<host::GameObject> second(gen->loadLevel(b));
    host::Ref<host::GameObject> third(gen->loadLevel(a));
    ASSERT_TRUE(first && second && third);
    frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
    EXPECT_EQ(world().findObjectsOfType<Level>().size(), 1u);
    EXPECT_EQ(third->transform().position(), host::Vec3{});
}

}  // namespace
