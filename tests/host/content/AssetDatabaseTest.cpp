/*
 * Loads data assets from JSON and checks that each path has one shared instance, that the hooks
 * run at the right moments and that paths leading out of the asset directory are refused. The
 * database is program-wide, so tests call unloadAll to see the disabling hooks or to force a fresh
 * read. Hook order is seen through assetHookLog, and failures through the captured log, which is
 * cleared before each case so that exact counts hold.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ContentFixtures.h"
#include "host/content/FieldsJson.h"
#include "host/core/Registration.h"

using namespace host;

namespace {

using AssetDatabaseTest = ContentTest;

// Fails in the hook that throwIn names. The field is set from the asset's file before onEnable
// runs, so the file alone picks the failing hook.
class ThrowingAsset : public Asset {
public:
    std::string throwIn;
    // Describing throwIn is what lets the field reader find it by name.
    BOOST_DESCRIBE_CLASS(ThrowingAsset, (), (throwIn), (), ())

protected:
    void onEnable() override {
        if (throwIn == "onEnable") throw std::runtime_error("[ThrowingAsset] enable failed");
    }
    void onDisable() override {
        if (throwIn == "onDisable") throw std::runtime_error("[ThrowingAsset] disable failed");
    }
};
HOST_REGISTER_ASSET(ThrowingAsset, "ThrowingAsset", "ThrowingAsset");

TEST_F(AssetDatabaseTest, AHookErrorIsLoggedWithTheAssetAndTheHook) {
    struct Case {
        const char* file;
        const char* hook;
        const char* message;
    };
    const Case cases[] = {
        {"data/ThrowOnEnable.json", "onEnable", "[ThrowingAsset] enable failed"},
        {"data/ThrowOnDisable.json", "onDisable", "[ThrowingAsset] disable failed"},
    };
    for (const Case& c : cases) {
        log().clear();
        EXPECT_NE(AssetDatabase::load<ThrowingAsset>(c.file), nullptr) << "the asset stays loaded";
        // In the second case the error arises only here, so the log is examined after the unload
        // in both cases.
        AssetDatabase::unloadAll();
        EXPECT_EQ(log().count(LogLevel::Error, c.message), 1) << log().dump();
        EXPECT_EQ(log().count(LogLevel::Info, std::string("[AssetDatabase] the error above came from hook '") + c.hook +
                                                  "' of asset '" + c.file + "'"),
                  1)
            << log().dump();
    }
}

TEST_F(AssetDatabaseTest, DataAssetsAreLoadedOnceAndShared) {
    auto* settings = AssetDatabase::load<TestSettings>("data/Settings.json");
    ASSERT_NE(settings, nullptr) << log().dump();
    // Paths are normalised before the lookup, so this spelling finds the same entry.
    EXPECT_EQ(AssetDatabase::load<TestSettings>("./data//Settings.json"), settings);
    EXPECT_EQ(settings->name(), "Main settings");
    EXPECT_EQ(settings->level, 3);
    EXPECT_EQ(settings->volume, 0.5f);
    EXPECT_TRUE(settings->sound);
    EXPECT_EQ(settings->title, "Hatch");
    EXPECT_EQ(settings->spawn.get(), AssetDatabase::load<ObjectTemplate>("templates/Guard.json"));
    // Two assets referring to each other get each other's single instance.
    TestSettings* other = settings->other.get();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->name(), "Other");
    EXPECT_EQ(other->level, 4);
    // Settings names Other and Other names Settings. The circle closes only because Settings can
    // already be found while its own fields are still being read.
    EXPECT_EQ(other->other.get(), settings);

    // Overwriting in place is seen through every reference.
    std::string error;
    ASSERT_TRUE(applyFieldsJson(*settings, R"({"level":12})", error));
    EXPECT_EQ(other->other->level, 12);

    Ref<TestSettings> ref(settings);
    AssetDatabase::unloadAll();
    // The reference notices that its asset is gone instead of dangling.
    EXPECT_FALSE(ref);
    EXPECT_EQ(AssetDatabase::find("data/Settings.json"), nullptr);
    // A fresh read of the file gives 3 again; the 12 set in memory went with the old instance.
    EXPECT_EQ(AssetDatabase::load<TestSettings>("data/Settings.json")->level, 3);
}

TEST_F(AssetDatabaseTest, AssetHooksRunAfterTheFieldsAreSetAndBeforeUnloading) {
    ASSERT_NE(AssetDatabase::load<TestSettings>("data/Settings.json"), nullptr);
    // A second load finds the shared asset and must not run onEnable again, which would add a
    // third entry below.
    AssetDatabase::load<TestSettings>("data/Settings.json");
    // Other is read while Settings' fields are being set, so it is complete first.
    EXPECT_EQ(assetHookLog(), (std::vector<std::string>{"enable Other 4", "enable Main settings 3"}));
    assetHookLog().clear();
    AssetDatabase::unloadAll();
    // Only the count is checked, so the order in which assets are unloaded stays open.
    EXPECT_EQ(assetHookLog().size(), 2u);
}

TEST_F(AssetDatabaseTest, AssetPathsMustStayInsideTheAssetDirectory) {
    // The fourth path starts inside the directory and then climbs out of it, and the last names a
    // folder instead of a file.
    for (const char* path : {"", "/etc/passwd", "../secret.json", "data/../../x.json", "data/"}) {
        log().clear();
        EXPECT_EQ(AssetDatabase::loadAsset(path), nullptr) << path;
        EXPECT_EQ(log().errors(), 1) << path;
    }
}

}  // namespace
