// The database's load and save of the assets in its list: first start, partial saves, broken
// files, and the exact bytes it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PersistenceFixture.h"
#include "host/content/AssetDatabase.h"
#include "host/files/Files.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveRecord.h"

namespace persistence_tests {
namespace {

using host::LogLevel;
using Vantor::encodeSaveRecord;

constexpr const char* kFirstInstallation = "[Database::versionCheck] First Installation.";
constexpr const char* kDeviceMode = "[Database::Awake] Database is working on Device Mode.";
constexpr const char* kReset = "[BaseDataSO::reset]";

class DatabaseTest : public PersistenceWorld {};

TEST_F(DatabaseTest, FirstStartResetsAndWritesTheResetRecord) {
    writeStandardContent(101000);
    ASSERT_FALSE(host::Files::exists(saveDir()));
    ASSERT_TRUE(loadBoot()) << log().dump();

    EXPECT_EQ(rawSave("DataSO_0.sdata"), encodeSaveRecord(kResetText));
    const char* inOrder[] = {kFirstInstallation, kDeviceMode, kReset};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log().count(LogLevel::Info, inOrder[i]), 1) << inOrder[i] << "\n" << log().dump();
        if (i) {
            EXPECT_GT(indexOf(inOrder[i]), indexOf(inOrder[i - 1])) << log().dump();
        }
    }
    EXPECT_EQ(log().errors(), 0) << log().dump();
    EXPECT_EQ(dataAsset()->level, 1);
    EXPECT_EQ(dataAsset()->version, 0);
    EXPECT_EQ(host::Files::listDirectory(saveDir()), std::vector<std::string>{"DataSO_0.sdata"});
}

TEST_F(DatabaseTest, SavedFileIsAppliedInPlaceWithoutReset) {
    writeStandardContent(101000);
    writeSave("DataSO_0.sdata", R"({"level":42,"version":0,"sound":false,"retired":true})");
    const std::string before = *rawSave("DataSO_0.sdata");
    DataSO* shipped = host::AssetDatabase::load<DataSO>("data/DataSO.json");

    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(dataAsset(), shipped);  // the same object, overwritten
    EXPECT_EQ(shipped->level, 42);
    EXPECT_FALSE(shipped->sound);
    EXPECT_EQ(log().count(kReset), 0) << log().dump();
    EXPECT_EQ(log().errors(), 0) << log().dump();
    EXPECT_EQ(rawSave("DataSO_0.sdata"), before);
}

TEST_F(DatabaseTest, OnlyExistingFilesAreAppliedAndNothingIsWritten) {
    writeDataAsset("DataSO", 1, 101000);
    writeDataAsset("Extra", 5, 7);
    writeVersionTemplate({});
    writeBootScene({"data/DataSO.json", "data/Extra.json"});
    writeSave("DataSO_0.sdata", R"({"level":3})");

    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(dataAsset()->level, 3);
    EXPECT_EQ(dataAsset("Extra")->level, 5);
    EXPECT_EQ(dataAsset("Extra")->version, 7);
    EXPECT_FALSE(rawSave("DataSO_1.sdata"));
    EXPECT_EQ(log().count(kReset), 0);
}

TEST_F(DatabaseTest, MissingMemberKeepsItsValueAndTheNextSaveWritesIt) {
    writeStandardContent(101000);
    writeSave("DataSO_0.sdata", R"({"level":6,"version":0})");
    ASSERT_TRUE(loadBoot());
    database()->saveGame();
    EXPECT_EQ(saveText("DataSO_0.sdata"),
              R"({"level":6,"version":0,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,)"
              R"("disableHaptic":false,"sound":true})");
}

// Each broken file ends the load at its entry: the earlier asset keeps what it loaded, the later
// one is not read, nothing is reset, and the scene goes on.
TEST_F(DatabaseTest, BrokenFileEndsTheLoadAtItsEntryAndTheSceneGoesOn) {
    const std::string valid = encodeSaveRecord(R"({"level":8})");
    struct Case {
        const char* what;
        std::string bytes;
        const char* cause;
    };
    const Case cases[] = {
        {"empty", "", "save record empty"},
        {"truncated", valid.substr(0, valid.size() - 3), "save record truncated"},
        {"wrong header", "\x01" + valid.substr(1), "wrong serialization header"},
        {"trailing bytes", valid + "x", "bytes after its message end"},
        {"array", encodeSaveRecord("[1,2,3]"), "expected a JSON object, got an array"},
        {"invalid JSON", encodeSaveRecord(R"({"level":9,)"), "invalid JSON"},
        {"not UTF-8", encodeSaveRecord("{\"level\":9,\"x\":\"\xff\"}"), "invalid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log().clear();
        host::AssetDatabase::unloadAll();
        std::filesystem::remove_all(saveDir());
        writeDataAsset("DataSO", 1, 101000);
        writeDataAsset("Middle", 2, 0);
        writeDataAsset("Last", 3, 0);
        writeVersionTemplate({});
        writeBootScene({"data/DataSO.json", "data/Middle.json", "data/Last.json"});
        writeSave("DataSO_0.sdata", R"({"level":20})");
        writeRawSave("DataSO_1.sdata", c.bytes);
        writeSave("DataSO_2.sdata", R"({"level":40})");
        const int starts = startProbeStarts();

        ASSERT_TRUE(loadBoot()) << log().dump();
        frames(2);
        EXPECT_EQ(dataAsset()->level, 20);
        EXPECT_EQ(dataAsset("Middle")->level, 2);
        EXPECT_EQ(dataAsset("Last")->level, 3);
        EXPECT_EQ(log().count(kReset), 0);
        EXPECT_EQ(log().errors(), 1) << log().dump();
        EXPECT_EQ(log().countContaining("[Database::loadGame] save file '" + savePath("DataSO_1.sdata") + "'"), 1)
            << log().dump();
        EXPECT_EQ(log().countContaining(c.cause), 1) << log().dump();
        EXPECT_EQ(rawSave("DataSO_1.sdata"), c.bytes);  // left for the player to recover
        EXPECT_EQ(startProbeStarts(), starts + 1);
    }
}

TEST_F(DatabaseTest, MistypedMemberIsSkippedWithAnErrorAndTheOtherFilesStillLoad) {
    struct Case {
        const char* text;
        const char* named;
        int level;  // what the middle asset ends with
    };
    const Case cases[] = {
        {R"({"level":"nine","sound":true})", "field 'level': expected an integer, got a string", 2},
        {R"({"level":21,"sound":"yes"})", "field 'sound': expected true or false, got a string", 21},
        {R"({"level":99999999999,"sound":true})", "field 'level': 99999999999 is out of range", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log().clear();
        host::AssetDatabase::unloadAll();
        std::filesystem::remove_all(saveDir());
        writeDataAsset("DataSO", 1, 101000);
        writeDataAsset("Middle", 2, 0);
        writeDataAsset("Last", 3, 0);
        writeVersionTemplate({});
        writeBootScene({"data/DataSO.json", "data/Middle.json", "data/Last.json"});
        writeSave("DataSO_0.sdata", R"({"level":20})");
        writeSave("DataSO_1.sdata", c.text);
        writeSave("DataSO_2.sdata", R"({"level":40})");

        ASSERT_TRUE(loadBoot()) << log().dump();
        frames(1);
        EXPECT_EQ(dataAsset()->level, 20);
        EXPECT_EQ(dataAsset("Middle")->level, c.level);
        EXPECT_EQ(dataAsset("Last")->level, 40) << "the load goes on after the mistyped member";
        EXPECT_EQ(log().errors(), 1) << log().dump();
        EXPECT_EQ(
            log().countContaining("[Database::loadGame] save file '" + savePath("DataSO_1.sdata") + "': " + c.named), 1)
            << log().dump();
    }
}

TEST_F(DatabaseTest, EmptyDataFileReadsAsVersionZeroAndFailsTheLoad) {
    writeStandardContent(101000);
    writeRawSave("DataSO_0.sdata", "");
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(log().count(LogLevel::Info, "[Database::getPreviousVersionNumber] file.Length = 0 "), 1) << log().dump();
    EXPECT_EQ(log().count(kFirstInstallation), 1);
    EXPECT_EQ(log().count(LogLevel::Error,
                          "[Database::loadGame] save file '" + savePath("DataSO_0.sdata") + "': save record empty"),
              1)
        << log().dump();
    EXPECT_EQ(dataAsset()->version, 101000);
    EXPECT_EQ(rawSave("DataSO_0.sdata"), "");
}

TEST_F(DatabaseTest, ResetWritesTheSameFilesEveryTime) {
    writeDataAsset("DataSO", 1, 101000);
    writeDataAsset("Extra", 5, 7);
    writeVersionTemplate({});
    writeBootScene({"data/DataSO.json", "data/Extra.json"});
    ASSERT_TRUE(loadBoot());
    const auto first0 = rawSave("DataSO_0.sdata"), first1 = rawSave("DataSO_1.sdata");
    ASSERT_TRUE(first0 && first1);
    EXPECT_EQ(*first0, encodeSaveRecord(kResetText));

    dataAsset()->level = 30;
    database()->reset();
    database()->saveGame();
    EXPECT_EQ(rawSave("DataSO_0.sdata"), first0);
    EXPECT_EQ(rawSave("DataSO_1.sdata"), first1);
    EXPECT_EQ(log().count(kReset), 4);
    // Atomic replacement leaves no temporary files behind.
    EXPECT_EQ(host::Files::listDirectory(saveDir()), (std::vector<std::string>{"DataSO_0.sdata", "DataSO_1.sdata"}));
}

TEST_F(DatabaseTest, LengthFieldGrowsToTwoBytesAt128BytesOfText) {
    writeStandardContent(101000);
    ASSERT_TRUE(loadBoot());
    DataSO& data = *dataAsset();
    const std::size_t resetLength = std::string(kResetText).size();
    ASSERT_LT(resetLength, 127u);
    for (std::size_t target : {127u, 128u}) {
        SCOPED_TRACE(target);
        // firstLaunchTime "0" becomes a number of 1 + (target - resetLength) digits.
        data.firstLaunchTime = 1;
        for (std::size_t i = 0; i < target - resetLength; ++i) data.firstLaunchTime *= 10;
        database()->saveGame();
        const std::string bytes = *rawSave("DataSO_0.sdata");
        ASSERT_EQ(Vantor::SaveFile::textOf(data).size(), target);
        if (target == 127) {
            EXPECT_EQ(static_cast<unsigned char>(bytes[22]), 0x7F);
            EXPECT_EQ(bytes.size(), 22u + 1 + 127 + 1);
        } else {
            EXPECT_EQ(static_cast<unsigned char>(bytes[22]), 0x80);
            EXPECT_EQ(static_cast<unsigned char>(bytes[23]), 0x01);
            EXPECT_EQ(bytes.size(), 22u + 2 + 128 + 1);
        }
        EXPECT_EQ(saveText("DataSO_0.sdata"), Vantor::SaveFile::textOf(data));
    }
}

TEST_F(DatabaseTest, FailedWriteIsSilentAndTheOtherEntriesAreStillWritten) {
    writeDataAsset("DataSO", 1, 101000);
    writeDataAsset("Extra", 5, 7);
    writeVersionTemplate({});
    writeBootScene({"data/DataSO.json", "data/Extra.json"});
    // A directory where the first file belongs: it can be neither read nor replaced.
    std::filesystem::create_directories(savePath("DataSO_0.sdata"));
    ASSERT_TRUE(loadBoot());
    log().clear();

    dataAsset("Extra")->level = 12;
    database()->saveGame();
    EXPECT_TRUE(log().lines().empty()) << log().dump();
    EXPECT_TRUE(host::Files::isDirectory(savePath("DataSO_0.sdata")));
    EXPECT_EQ(saveText("DataSO_1.sdata"),
              R"({"level":12,"version":7,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,)"
              R"("disableHaptic":false,"sound":true})");
}

TEST_F(DatabaseTest, FileNameIsTheFullTypeNameAndThePosition) {
    writeDataAsset("DataSO", 1, 101000);
    writeAssetFile("data/Base.json", R"({"type":"BaseDataSO","fields":{"level":4}})");
    writeVersionTemplate({});
    writeBootScene({"data/DataSO.json", "data/Base.json", "data/DataSO.json"});
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(host::Files::listDirectory(saveDir()),
              (std::vector<std::string>{"DataSO_0.sdata", "DataSO_2.sdata", "Vantor::BaseDataSO_1.sdata"}));
}

TEST_F(DatabaseTest, LoadingTheSceneAgainLoadsAgain) {
    writeStandardContent(101000);
    ASSERT_TRUE(loadBoot());
    Database* first = Database::instance() ? dynamic_cast<Database*>(Database::instance()) : nullptr;
    ASSERT_NE(first, nullptr);
    writeSave("DataSO_0.sdata", R"({"level":77})");

    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(dataAsset()->level, 77);
    EXPECT_EQ(log().count(kDeviceMode), 2);
    EXPECT_EQ(world().findObjectsOfType<Database>().size(), 1u);
    EXPECT_NE(Database::instance(), first);
}

}  // namespace
}  // namespace persistence_tests
