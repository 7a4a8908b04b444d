// Assets used by scenes: two scenes that place one template share the one parsed copy, and a scene's
// unload frees exactly what no other scene uses and the program does not hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/content/ObjectTemplate.h"
#include "host/core/Registration.h"
#include "host/scene/SceneLoader.h"

using host::AssetDatabase;

namespace {

// A data asset that can refer to another one (what it loads, its users use too).
class OwnedData : public host::Asset {
public:
    int value = 0;
    // Reading an asset also loads the one named here, so a scene that uses the first becomes a
    // user of the second.
    host::Ref<OwnedData> next;
    BOOST_DESCRIBE_CLASS(OwnedData, (), (value, next), (), ())
};
HOST_REGISTER_ASSET(OwnedData, "OwnedData", "OwnedData");

// A data asset that names an object template (as a level names the template of its stage).
class StageData : public host::Asset {
public:
    // Puts a template behind a data asset, so that a scene file which names only the data asset
    // still needs the template.
    host::Ref<host::ObjectTemplate> stage;
    BOOST_DESCRIBE_CLASS(StageData, (), (stage), (), ())
};
HOST_REGISTER_ASSET(StageData, "StageData", "StageData");

class StageHolder : public host::Behaviour {
public:
    host::Ref<StageData> level;
    BOOST_DESCRIBE_CLASS(StageHolder, (), (level), (), ())
};
HOST_REGISTER_COMPONENT(StageHolder, "StageHolder", "StageHolder");

// Carries a data reference from a scene or a template into a built object, where the tests can
// check that it still points at a live asset.
class DataHolder : public host::Behaviour {
public:
    host::Ref<OwnedData> data;
    BOOST_DESCRIBE_CLASS(DataHolder, (), (data), (), ())
};
HOST_REGISTER_COMPONENT(DataHolder, "DataHolder", "DataHolder");

class AssetOwnershipTest : public testing_support::HeadlessWorld {
protected:
    // Writes a small asset directory with two scenes. A uses five assets: crate, a_only, shared, a
    // and a_next. B uses three: crate, shared and b. The overlap is crate and shared, which is
    // named only inside the crate. The counts in the tests follow from these sets, so an asset
    // added here changes them.
    AssetOwnershipTest() {
        namespace fs = std::filesystem;
        fs::create_directories(_assets.file("scenes"));
        fs::create_directories(_assets.file("templates"));
        fs::create_directories(_assets.file("data"));
        // Both scenes place the shared crate, which holds shared.json; each has data of its own.
        file("templates/crate.json",
             R"({"root": {"name": "Crate", "components": [
                   {"type": "DataHolder", "fields": {"data": {"asset": "data/shared.json"}}}]}})");
        file("templates/a_only.json", R"({"root": {"name": "Lamp"}})");
        file("data/shared.json", R"({"type": "OwnedData", "fields": {"value": 1}})");
        file("data/a.json", R"({"type": "OwnedData", "fields": {"value": 2, "next": {"asset": "data/a_next.json"}}})");
        file("data/a_next.json", R"({"type": "OwnedData", "fields": {"value": 3}})");
        file("data/b.json", R"({"type": "OwnedData", "fields": {"value": 4}})");
        file("scenes/A.json", R"({"objects": [
                {"template": "templates/crate.json", "name": "Crate A"},
                {"template": "templates/a_only.json"},
                {"name": "Holder A", "components": [{"type": "DataHolder", "fields": {"data": {"asset": "data/a.json"}}}]}]})");
        file("scenes/B.json", R"({"objects": [
                {"template": "templates/crate.json", "name": "Crate B"},
                {"name": "Holder B", "components": [{"type": "DataHolder", "fields": {"data": {"asset": "data/b.json"}}}]}]})");
        AssetDatabase::setRoot(_assets.path());
        // Lets the world build scenes from the JSON files under the root.
        host::installContentLoader();
    }
    ~AssetOwnershipTest() override {
        // The world goes first, because its objects refer to the assets; only then are the assets
        // unloaded and the root cleared. All of this comes before _assets removes the files.
        world().quit();
        AssetDatabase::unloadAll();
        AssetDatabase::setRoot({});
    }

    // The stream is a temporary, so the text is flushed and the file closed when the statement
    // ends, before a load can read it. The folder must exist already.
    void file(const std::string& path, const std::string& text) { std::ofstream(_assets.file(path)) << text; }

    // Which of the test's assets are loaded, for one readable comparison.
    std::vector<std::string> loaded() const {
        // Asks with find, which neither loads an asset nor holds it, so looking does not change
        // what is observed. The result follows the order of this list and not the order of
        // loading.
        std::vector<std::string> out;
        for (const char* p : {"templates/crate.json", "templates/a_only.json", "data/shared.json", "data/a.json",
                              "data/a_next.json", "data/b.json"})
            if (AssetDatabase::find(p)) out.push_back(p);
        return out;
    }

    void unload(const char* name) {
        // Looks the scene up by name and unloads it at once. The assertion ends only this helper,
        // so the caller goes on after a failure.
        host::Scene* s = host::SceneLoader::of(world()).sceneByName(name);
        ASSERT_NE(s, nullptr) << name;
        world().unloadScene(*s);
    }

    TempDir _assets;
};

using Paths = std::vector<std::string>;

TEST_F(AssetOwnershipTest, SharedAssetsLiveUntilTheirLastSceneGoes) {
    ASSERT_TRUE(world().loadScene("A", host::LoadSceneMode::Single)) << log().dump();
    // Counts assets read, not scene files: A.json itself is not among the five.
    const int afterA = AssetDatabase::parseCount();
    EXPECT_EQ(afterA, 5) << "crate, a_only, shared, a, a_next";
    EXPECT_EQ(loaded(), (Paths{"templates/crate.json", "templates/a_only.json", "data/shared.json", "data/a.json",
                               "data/a_next.json"}));
    // find, not load: a load by code would hold the asset for the program.
    auto* shared = AssetDatabase::find("data/shared.json");
    // The two addresses are kept to show later that B got these very instances and not equal
    // copies.
    auto* crate = AssetDatabase::find("templates/crate.json");
    EXPECT_EQ(AssetDatabase::parseCount(), afterA);

    ASSERT_TRUE(world().loadScene("B", host::LoadSceneMode::Additive)) << log().dump();
    EXPECT_EQ(AssetDatabase::parseCount(), afterA + 1) << "only b.json is new: the crate is not parsed again";
    EXPECT_EQ(AssetDatabase::find("templates/crate.json"), crate);
    // Users are scenes: A and B each place the crate, which makes two.
    EXPECT_EQ(AssetDatabase::userCount("templates/crate.json"), 2);
    EXPECT_EQ(AssetDatabase::userCount("data/shared.json"), 2) << "the crate's data, set while each scene was built";
    // Scene A counts as a user although only a.json names this asset, as use passes along
    // references between assets.
    EXPECT_EQ(AssetDatabase::userCount("data/a_next.json"), 1);
    auto* holderB = world().find("Holder B")->getComponent<DataHolder>();
    auto* crateB = world().find("Crate B")->getComponent<DataHolder>();
    EXPECT_EQ(crateB->data.get(), shared);

    unload("A");
    // The crate and its data drop from two users to one and stay. The other three had A as their
    // only user and go.
    EXPECT_EQ(loaded(), (Paths{"templates/crate.json", "data/shared.json", "data/b.json"}))
        << "what only A used is freed, a.json's own reference included";
    ASSERT_TRUE(crateB->data) << "B's references still see their assets";
    EXPECT_EQ(crateB->data->value, 1);
    EXPECT_EQ(holderB->data->value, 4);

    unload("B");
    EXPECT_EQ(loaded(), Paths{});

    // A reload reads the files again and builds a working scene.
    ASSERT_TRUE(world().loadScene("A", host::LoadSceneMode::Single)) << log().dump();
    // The count keeps running when assets are freed: 5 for the first A, 1 for B, and 5 more
    // because all of A's assets had gone, 11 in total.
    EXPECT_EQ(AssetDatabase::parseCount(), afterA + 1 + 5);
    auto* holderA = world().find("Holder A")->getComponent<DataHolder>();
    // The chain from a.json to a_next.json has to be whole again, both ends being new instances.
    ASSERT_TRUE(holderA->data && holderA->data->next);
    EXPECT_EQ(holderA->data->next->value, 3);
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

TEST_F(AssetOwnershipTest, ReloadingTheSameSceneParsesNothingAgain) {
    ASSERT_TRUE(world().loadScene("A", host::LoadSceneMode::Single));
    const int parses = AssetDatabase::parseCount();
    // The address shows that the asset survived the switch; the parse count alone would not show
    // which instance is found.
    auto* a = AssetDatabase::find("data/a.json");
    // The old A goes before the new one is built; what both use is held across the switch.
    ASSERT_TRUE(world().loadScene("A", host::LoadSceneMode::Single));
    EXPECT_EQ(AssetDatabase::parseCount(), parses);
    EXPECT_EQ(AssetDatabase::find("data/a.json"), a);
    EXPECT_EQ(AssetDatabase::userCount("data/a.json"), 1) << "the old scene no longer counts";
}

TEST_F(AssetOwnershipTest, BackgroundLoadsShareAndFreeAlike) {
    auto& loader = host::SceneLoader::of(world());
    // With one piece built per frame, other frames run while the scene is half built, so its
    // assets must stay alive before all of its objects refer to them.
    loader.setDeterministic(true, 1);  // one piece a frame: the build spans several frames
    auto opA = loader.loadSceneAsync("A", host::LoadSceneMode::Additive);
    while (!opA->isDone()) frames(1);
    const int afterA = AssetDatabase::parseCount();
    auto opB = loader.loadSceneAsync("B", host::LoadSceneMode::Additive);
    while (!opB->isDone()) frames(1);
    EXPECT_EQ(AssetDatabase::parseCount(), afterA + 1);
    EXPECT_EQ(AssetDatabase::userCount("templates/crate.json"), 2);
    // The unload is only requested here; the frame that follows carries it out.
    loader.unloadSceneAsync("A");
    frames(1);
    EXPECT_EQ(loaded(), (Paths{"templates/crate.json", "data/shared.json", "data/b.json"}));
    // A single load of A replaces B: B's own data goes, the shared crate stays.
    auto single = loader.loadSceneAsync("A");
    while (!single->isDone()) frames(1);
    // a_only, a and a_next were freed with the first A and are back, while b.json went with B. The
    // crate is in use throughout, first by B and then by the new A.
    EXPECT_EQ(loaded(), (Paths{"templates/crate.json", "templates/a_only.json", "data/shared.json", "data/a.json",
                               "data/a_next.json"}));
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

TEST_F(AssetOwnershipTest, ABackgroundLoadMakesTheImagesItNamesOnItsWorker) {
    namespace fs = std::filesystem;
    fs::create_directories(_assets.file("sprites"));
    // A real image is needed, since the worker makes the sprite from the file's content. The
    // sprites folder is not among those the fixture creates.
    fs::copy_file(std::string(HATCHWAY_ASSET_DIR) + "/textures/GateStripes.png", _assets.file("sprites/stripes.png"));
    file("scenes/C.json", R"({"objects": [{"name": "Icon", "components": [
            {"type": "Image", "fields": {"_sprite": {"asset": "sprites/stripes.png"}}}]}]})");
    auto& loader = host::SceneLoader::of(world());
    loader.setDeterministic(true, 1);
    auto op = loader.loadSceneAsync("C", host::LoadSceneMode::Additive);
    // One frame lets the worker finish and the build do its first piece, which is the only point
    // where the two can be told apart.
    frames(1);
    // One piece built (the object); its fields, which name the image, are not set yet.
    ASSERT_FALSE(op->isDone());
    EXPECT_NE(AssetDatabase::find("sprites/stripes.png"), nullptr) << "made on the worker, before the build asks";
    const int parses = AssetDatabase::parseCount();
    while (!op->isDone()) frames(1);
    EXPECT_EQ(AssetDatabase::parseCount(), parses) << "the build found it made";
    // Made ahead or not, the image ends up with the scene as its one user.
    EXPECT_EQ(AssetDatabase::userCount("sprites/stripes.png"), 1);
    unload("C");
    // Being made on the worker does not count as a load by the program, so the image is freed with
    // its scene.
    EXPECT_EQ(AssetDatabase::find("sprites/stripes.png"), nullptr);
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

TEST_F(AssetOwnershipTest, ABackgroundLoadParsesTheTemplatesItsDataNamesOnItsWorker) {
    file("templates/stage.json", R"({"root": {"name": "Stage"}})");
    file("data/level.json", R"({"type": "StageData", "fields": {"stage": {"asset": "templates/stage.json"}}})");
    // The scene names level.json, and only that file names stage.json. To have the template ready,
    // the worker must follow the names inside the data file and not just those in the scene.
    file("scenes/D.json", R"({"objects": [{"name": "Levels", "components": [
            {"type": "StageHolder", "fields": {"level": {"asset": "data/level.json"}}}]}]})");
    auto& loader = host::SceneLoader::of(world());
    loader.setDeterministic(true, 1);
    auto op = loader.loadSceneAsync("D", host::LoadSceneMode::Additive);
    frames(1);
    ASSERT_FALSE(op->isDone());
    EXPECT_NE(AssetDatabase::find("templates/stage.json"), nullptr) << "made on the worker, before the build asks";
    EXPECT_EQ(AssetDatabase::find("data/level.json"), nullptr) << "a data asset is built on the main thread";
    // Taken after the template was parsed, so what is added from here on is the build's own
    // reading.
    const int parses = AssetDatabase::parseCount();
    while (!op->isDone()) frames(1);
    EXPECT_EQ(AssetDatabase::parseCount(), parses + 1) << "only the data asset is read by the build";
    // The scene uses the template through level.json, although no object was built from it.
    EXPECT_EQ(AssetDatabase::userCount("templates/stage.json"), 1);
    unload("D");
    // The template goes with its scene even though the worker loaded it before anything referred
    // to it.
    EXPECT_EQ(AssetDatabase::find("templates/stage.json"), nullptr);
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

TEST_F(AssetOwnershipTest, WhatTheProgramLoadsOrKeepsIsNeverFreed) {
    // Loaded by code: held. Used by a scene whose object survives scene loads: kept with it.
    auto* b = AssetDatabase::load<OwnedData>("data/b.json");
    ASSERT_TRUE(world().loadScene("A", host::LoadSceneMode::Single));
    // Takes the holder out of A's fate: the single load of B below removes A but leaves this
    // object and what it uses.
    world().dontDestroyOnLoad(*world().find("Holder A"));
    ASSERT_TRUE(world().loadScene("B", host::LoadSceneMode::Single));
    // B uses the asset as well, but that does not replace the hold taken by the load in code.
    EXPECT_TRUE(AssetDatabase::heldByProgram("data/b.json"));
    // B's build found the copy already loaded and did not make another.
    EXPECT_EQ(AssetDatabase::find("data/b.json"), b);
    auto* holder = world().find("Holder A")->getComponent<DataHolder>();
    ASSERT_TRUE(holder->data) << "the surviving object's data stays";
    // Keeping a.json keeps what it refers to, so the surviving object's whole chain stays usable.
    EXPECT_TRUE(holder->data->next);
}

}  // namespace
