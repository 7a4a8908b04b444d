// Lazy asset references: a file that names an asset this way costs its path until the asset is
// used. Neither the asset database nor a scene loader's worker reads what it names; the first
// get() does, and a freed asset is loaded again by the next one.
#include "host/content/LazyAssetRef.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HeadlessWorld.h"
#include "TempDir.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/content/FieldsJson.h"
#include "host/content/ObjectTemplate.h"
#include "host/core/Registration.h"
#include "host/scene/SceneLoader.h"

using host::AssetDatabase;

namespace {

// A list entry naming a stage it builds only when played, and an eager one beside it.
class LazyStage : public host::Asset {
public:
    // The three fields are written alike in JSON, as an object with an "asset" path. The C++ type
    // alone decides whether the asset is loaded along with the file.
    host::LazyAssetRef<host::ObjectTemplate> stage;
    std::vector<host::LazyAssetRef<host::ObjectTemplate>> extras;
    host::Ref<host::ObjectTemplate> eager;
    // The order given here is the order of the members in the written text.
    BOOST_DESCRIBE_CLASS(LazyStage, (), (stage, extras, eager), (), ())
};
// The registered name is what "type" in data/level.json refers to.
HOST_REGISTER_ASSET(LazyStage, "LazyStage", "LazyStage");

class LazyStageHolder : public host::Behaviour {
public:
    // A plain reference, so loading a scene that holds this component loads the LazyStage file
    // too, and with it the eager template but not the lazy ones.
    host::Ref<LazyStage> level;
    BOOST_DESCRIBE_CLASS(LazyStageHolder, (), (level), (), ())
};
HOST_REGISTER_COMPONENT(LazyStageHolder, "LazyStageHolder", "LazyStageHolder");

class LazyAssetRefTest : public testing_support::HeadlessWorld {
protected:
    // Writes a small content tree, then points the asset database at it. The "./" in the stage
    // path is there on purpose: the field must hold the normalised form.
    LazyAssetRefTest() {
        namespace fs = std::filesystem;
        fs::create_directories(_assets.file("scenes"));
        fs::create_directories(_assets.file("templates"));
        fs::create_directories(_assets.file("data"));
        file("templates/stage.json", R"({"root": {"name": "Stage"}})");
        file("templates/extra.json", R"({"root": {"name": "Extra"}})");
        file("templates/eager.json", R"({"root": {"name": "Eager"}})");
        file("data/level.json", R"({"type": "LazyStage", "fields": {
                "stage": {"asset": "templates/./stage.json"},
                "extras": [{"asset": "templates/extra.json"}, null],
                "eager": {"asset": "templates/eager.json"}}})");
        file("scenes/Levels.json", R"({"objects": [{"name": "Levels", "components": [
                {"type": "LazyStageHolder", "fields": {"level": {"asset": "data/level.json"}}}]}]})");
        AssetDatabase::setRoot(_assets.path());
        host::installContentLoader();
    }
    ~LazyAssetRefTest() override {
        // The world goes first, so that no object is left that refers to an asset when the assets
        // are freed. The root is static state that outlives the fixture and would otherwise still
        // name the temporary directory.
        world().quit();
        AssetDatabase::unloadAll();
        AssetDatabase::setRoot({});
    }

    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the next line runs. Its directory must exist already, as a failed open is not
    // reported.
    void file(const std::string& path, const std::string& text) { std::ofstream(_assets.file(path)) << text; }

    TempDir _assets;
};

TEST_F(LazyAssetRefTest, ReadingTheFileKeepsThePathAndTheFirstUseLoads) {
    auto* level = AssetDatabase::load<LazyStage>("data/level.json");
    ASSERT_NE(level, nullptr) << log().dump();
    EXPECT_NE(AssetDatabase::find("templates/eager.json"), nullptr) << "a plain reference loads with its file";
    // find() looks among the loaded assets and does not load, so it can be used to check that
    // nothing was read.
    EXPECT_EQ(AssetDatabase::find("templates/stage.json"), nullptr);
    EXPECT_EQ(AssetDatabase::find("templates/extra.json"), nullptr);
    EXPECT_TRUE(level->stage.isSet());
    EXPECT_EQ(level->stage.path(), "templates/stage.json") << "normalised";
    // A reference can be set and still have nothing loaded: isSet() and path() speak of the name,
    // loaded() of the asset, and only get() reads the file.
    EXPECT_EQ(level->stage.loaded(), nullptr);
    ASSERT_EQ(level->extras.size(), 2u);
    EXPECT_FALSE(level->extras[1].isSet());
    // get() on an empty reference is null and not an error; the log is checked at the end of the
    // test.
    EXPECT_EQ(level->extras[1].get(), nullptr);
    // Written back as it was read, without loading.
    EXPECT_EQ(host::writeFieldsJson(*level),
              R"({"stage":{"asset":"templates/stage.json"},"extras":[{"asset":"templates/extra.json"},null],)"
              R"("eager":{"asset":"templates/eager.json"}})");
    // Repeated after writing, since a writer that asked for the asset to learn its path would have
    // loaded it.
    EXPECT_EQ(AssetDatabase::find("templates/stage.json"), nullptr);

    const int parses = AssetDatabase::parseCount();
    host::ObjectTemplate* stage = level->stage.get();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->assetPath(), "templates/stage.json");
    EXPECT_EQ(AssetDatabase::find("templates/stage.json"), stage);
    EXPECT_EQ(level->stage.get(), stage);
    // Two calls of get() come after the count was taken, so a rise of exactly one means that the
    // second used the loaded asset.
    EXPECT_EQ(AssetDatabase::parseCount(), parses + 1) << "read once";
    // Freed with everything else: the next use reads it again.
    AssetDatabase::unloadAll();
    // unloadAll() freed the LazyStage as well, so both level and stage are dangling here, and
    // level has to be fetched again before use.
    level = AssetDatabase::load<LazyStage>("data/level.json");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->stage.loaded(), nullptr);
    ASSERT_NE(level->stage.get(), nullptr);
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

TEST_F(LazyAssetRefTest, ABackgroundSceneLoadLeavesWhatIsNamedLazilyUnread) {
    auto& loader = host::SceneLoader::of(world());
    loader.setDeterministic(true, 1);
    // The load advances as frames run, so the loop has to step the world until the operation is
    // done.
    auto op = loader.loadSceneAsync("Levels", host::LoadSceneMode::Additive);
    while (!op->isDone()) frames(1);
    auto* holder = world().find("Levels")->getComponent<LazyStageHolder>();
    ASSERT_TRUE(holder->level);
    EXPECT_NE(AssetDatabase::find("templates/eager.json"), nullptr);
    EXPECT_EQ(AssetDatabase::find("templates/stage.json"), nullptr) << "neither the worker nor the build read it";
    EXPECT_EQ(AssetDatabase::find("templates/extra.json"), nullptr);
    // The first use comes after the scene is built, and loads the template then.
    EXPECT_NE(holder->level->stage.get(), nullptr);
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

TEST_F(LazyAssetRefTest, BadValuesAreRefusedAndLeaveTheFieldAsItWas) {
    struct Case {
        const char* name;
        const char* json;
        const char* message;
    };
    // The reader checks more than the shape: the path must be relative, stay inside the root and
    // name a file that exists. A missing file is thus reported when the field is read, although an
    // existing one is not parsed until it is used.
    const Case cases[] = {
        {"not a reference", R"({"stage": "templates/stage.json"})", "expected an asset reference"},
        {"another member", R"({"stage": {"asset": "templates/stage.json", "ref": "x"}})",
         "expected an asset reference"},
        {"absolute", R"({"stage": {"asset": "/templates/stage.json"}})", "must be relative"},
        {"leaves the directory", R"({"stage": {"asset": "../stage.json"}})", "must not leave"},
        {"missing file", R"({"stage": {"asset": "templates/none.json"}})",
         "asset 'templates/none.json' could not be loaded"},
    };
    for (const Case& c : cases) {
        LazyStage level;
        // Starts from a valid path that no case names, so both clearing the field and storing the
        // new value would be noticed.
        level.stage = host::LazyAssetRef<host::ObjectTemplate>::atPath("templates/extra.json");
        std::string error;
        // True even though the value is refused: the text was a usable object, and the refusal is
        // reported through error alone.
        EXPECT_TRUE(host::applyFieldsJson(level, c.json, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(level.stage.path(), "templates/extra.json") << c.name;
    }
    // The log outlasts the loop, and only the last case names this file, so exactly one line is
    // expected.
    EXPECT_EQ(log().countContaining("templates/none.json: file not found"), 1) << "as a failed load says it";
    LazyStage level;
    level.stage = host::LazyAssetRef<host::ObjectTemplate>::atPath("templates/extra.json");
    std::string error;
    // Unlike the refused values, null is a proper value for the field, so error stays empty.
    ASSERT_TRUE(host::applyFieldsJson(level, R"({"stage": null})", error));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(level.stage.isSet()) << "null clears it";
}

}  // namespace
