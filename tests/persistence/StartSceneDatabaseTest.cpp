// The database as the shipped start scene wires it: the shipped DataSO as entry 0 and the migration
// manager with its version template.
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "PersistenceFixture.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/files/Files.h"
#include "persistence/DBMigrationManager.h"
#include "persistence/SaveRecord.h"

namespace persistence_tests {
namespace {

// Loads the shipped start scene over a temporary save directory and checks what the database makes
// of the shipped data asset, first with no save present and then with an old one on disk. Both
// tests unload the assets, load the DataSO and keep its pointer across the scene load, so they
// look at the same object the database fills.
class StartSceneDatabaseTest : public testing_support::HeadlessWorld {
protected:
    void SetUp() override {
        if (!host::AssetDatabase::readFile("scenes/Main.json")) GTEST_SKIP() << "assets/scenes/Main.json is missing";
        host::Files::setPersistentDataPath(_data.path());
        host::installContentLoader();
    }
    void TearDown() override {
        // The world goes first because its database still holds the assets that are unloaded next.
        _world.reset();
        host::AssetDatabase::unloadAll();
        host::Files::setPersistentDataPath("");
    }
    TempDir _data;
};

TEST_F(StartSceneDatabaseTest, MainHoldsTheDatabaseWithTheShippedDataAsset) {
    host::AssetDatabase::unloadAll();
    auto* shipped = host::AssetDatabase::load<DataSO>("data/DataSO.json");
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->level, 1);
    EXPECT_TRUE(shipped->sound);
    // A build's data version is positive, or no saved version could ever be older.
    EXPECT_GT(shipped->version, 0);
    // The division drops the remainder: a version of 2015 would have major 2.
    EXPECT_EQ(Vantor::DBMigrationManager::majorOf(shipped->version), shipped->version / 1000);

    ASSERT_TRUE(world().loadScene("Main")) << log().dump();
    auto* db = dynamic_cast<Database*>(Database::instance());
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->saveData().size(), 1u);
    EXPECT_EQ(db->saveData()[0].get(), shipped);
    ASSERT_NE(db->migrationManager(), nullptr);
    EXPECT_EQ(db->migrationManager(), Vantor::DBMigrationManager::instance());
    // Loading the scene is enough to write this file; the test saves nothing itself.
    EXPECT_TRUE(host::Files::exists(_data.path() + "/savedata/DataSO_0.sdata"));
}

TEST_F(StartSceneDatabaseTest, ShippedTemplateMigratesAnOldSaveUnchanged) {
    host::AssetDatabase::unloadAll();
    auto* shipped = host::AssetDatabase::load<DataSO>("data/DataSO.json");
    ASSERT_NE(shipped, nullptr);
    const int shippedVersion = shipped->version;
    // The old save has to be on disk before the scene loads, as that is when the migration runs.
    host::Files::createDirectories(_data.path() + "/savedata");
    std::string text = R"({"level":9,"version":1})";
    ASSERT_TRUE(host::Files::writeAtomic(_data.path() + "/savedata/DataSO_0.sdata", Vantor::encodeSaveRecord(text)));

    ASSERT_TRUE(world().loadScene("Main")) << log().dump();
    EXPECT_EQ(log().count("[Database::migrateDB] Total 1 files are updated!"), 1) << log().dump();
    // Level 9 can only come from the save, as the asset ships with 1, while the version ends up as
    // the asset's own.
    EXPECT_EQ(shipped->level, 9);
    EXPECT_EQ(shipped->version, shippedVersion);
}

}  // namespace
}  // namespace persistence_tests
