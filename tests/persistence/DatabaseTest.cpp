// The database's load and save of the assets in its list: first start, partial saves, broken
// files, and the exact bytes it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
// Each asset logs this once when it resets, so its count tells how many assets were reset.
constexpr const char* kReset = "[BaseDataSO::reset]";

class DatabaseTest : public PersistenceWorld {};

// The reset text of a DataSO shipped with `version`.
std::string resetText(int version) {
    // Must list the fields in the order the save writes them, because tests compare whole texts
    // and encoded bytes. Only the version differs between shipped assets.
    return R"({"level":1,"version":)" + std::to_string(version) +
           R"(,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,"disableHaptic":false,"sound":true})";
}

TEST_F(DatabaseTest, FirstStartResetsToTheShippedVersionAndTheSecondStartLoads) {
    writeStandardContent(101000);
    // The missing save directory is what makes this a first start.
    ASSERT_FALSE(host::Files::exists(saveDir()));
    ASSERT_TRUE(loadBoot()) << log().dump();

    EXPECT_EQ(rawSave("DataSO_0.sdata"), encodeSaveRecord(resetText(101000)));
    // Listed in the order they must appear: the version check comes before the database names its
    // mode, and the reset follows both. The loop compares each line with the one before it, so the
    // first has no order check.
    const char* inOrder[] = {kFirstInstallation, kDeviceMode, kReset};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log().count(LogLevel::Info, inOrder[i]), 1) << inOrder[i] << "\n" << log().dump();
        if (i) {
            EXPECT_GT(indexOf(inOrder[i]), indexOf(inOrder[i - 1])) << log().dump();
        }
    }
    EXPECT_EQ(log().errors(), 0) << log().dump();
    EXPECT_EQ(dataAsset()->level, 1);
    EXPECT_EQ(dataAsset()->version, 101000);
    EXPECT_EQ(saveFiles(), std::vector<std::string>{"DataSO_0.sdata"});

    log().clear();
    // Drops the loaded assets, so the second start cannot find the first one's values in memory
    // and must read the save file.
    host::AssetDatabase::unloadAll();
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(log().count(kFirstInstallation), 0) << log().dump();
    // The major part is the first three digits: 101000 gives 101.
    EXPECT_EQ(log().count("[Database::versionCheck] Version: '101000' Version(Major 3 Digits): '101'"), 1)
        << log().dump();
    EXPECT_EQ(log().count(kReset), 0);
}

TEST_F(DatabaseTest, SavedFileIsAppliedInPlaceWithoutReset) {
    writeStandardContent(101000);
    // "retired" is no field of DataSO. It must be ignored without an error, so a save with a field
    // that was since removed still loads.
    writeSave("DataSO_0.sdata", R"({"level":42,"version":101000,"sound":false,"retired":true})");
    const std::string before = *rawSave("DataSO_0.sdata");
    // Loaded before the scene to have the address. Other objects may hold this asset, so loading a
    // save must write into it and not replace it.
    DataSO* shipped = host::AssetDatabase::load<DataSO>("data/DataSO.json");

    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(dataAsset(), shipped);  // the same object, overwritten
    EXPECT_EQ(shipped->level, 42);
    EXPECT_FALSE(shipped->sound);
    EXPECT_EQ(log().count(kReset), 0) << log().dump();
    EXPECT_EQ(log().errors(), 0) << log().dump();
    // Compares raw bytes, so even an equal rewrite with another encoding would show: a plain load
    // leaves the file alone.
    EXPECT_EQ(rawSave("DataSO_0.sdata"), before);
}

TEST_F(DatabaseTest, OnlyExistingFilesAreAppliedAndNothingIsWritten) {
    writeDataAsset("DataSO", 1, 101000);
    writeDataAsset("Extra", 5, 7);
    writeVersionTemplate({});
    writeBootScene({"data/DataSO.json", "data/Extra.json"});
    writeSave("DataSO_0.sdata", R"({"level":3,"version":101000})");

    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(dataAsset()->level, 3);
    EXPECT_EQ(dataAsset("Extra")->level, 5);
    EXPECT_EQ(dataAsset("Extra")->version, 7);
    // One existing save file is enough for this not to be a first start. The asset without a file
    // keeps its shipped values, and no file is made for it until the next save.
    EXPECT_FALSE(rawSave("DataSO_1.sdata"));
    EXPECT_EQ(log().count(kReset), 0);
}

TEST_F(DatabaseTest, MissingMemberKeepsItsValueAndTheNextSaveWritesIt) {
    writeStandardContent(101000);
    writeSave("DataSO_0.sdata", R"({"level":6,"version":101000})");
    ASSERT_TRUE(loadBoot());
    // The file named only level and version, and the load left the other fields at their shipped
    // values. The save writes the full set, so older files are completed over time.
    database()->saveGame();
    EXPECT_EQ(saveText("DataSO_0.sdata"),
              R"({"level":6,"version":101000,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,)"
              R"("disableHaptic":false,"sound":true})");
}

// A file that cannot be loaded is moved aside under a stamped name, with an error naming both
// paths, and its backup is loaded instead when there is one. The other files are loaded, nothing
// is reset, and the scene goes on.
struct BrokenCase {
    // Becomes part of the test's name, so GoogleTest accepts only letters, digits and underscores
    // here, and no two cases may share one.
    const char* name;
    std::string bytes;
    // The text expected between the path and "; moved to" in the error line.
    std::string cause;
};

class BrokenSaveFile : public PersistenceWorld, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSaveFile, IsMovedAsideAndItsBackupLoaded) {
    const BrokenCase& c = GetParam();
    for (bool withBackup : {false, true}) {
        SCOPED_TRACE(withBackup ? "with a backup" : "without a backup");
        // Both rounds run in one test, so the log, the loaded assets and the save directory are
        // cleared first. Otherwise the second round would count the first one's errors and find
        // its files.
        log().clear();
        host::AssetDatabase::unloadAll();
        std::filesystem::remove_all(saveDir());
        writeDataAsset("DataSO", 1, 101000);
        writeDataAsset("Middle", 2, 0);
        writeDataAsset("Last", 3, 0);
        writeVersionTemplate({});
        writeBootScene({"data/DataSO.json", "data/Middle.json", "data/Last.json"});
        writeSave("DataSO_0.sdata", R"({"level":20,"version":101000})");
        // The broken file sits in the middle of the list, so the checks show that the entries
        // before and after it still load.
        writeRawSave("DataSO_1.sdata", c.bytes);
        if (withBackup) writeSave("DataSO_1.sdata.bak", R"({"level":19})");
        writeSave("DataSO_2.sdata", R"({"level":40})");
        // The count goes on across both rounds, so only its growth by one shows that this scene
        // load reached the probe.
        const int starts = startProbeStarts();

        ASSERT_TRUE(loadBoot()) << log().dump();
        frames(2);
        EXPECT_EQ(dataAsset()->level, 20);
        // 19 comes from the backup. Without one the asset keeps its shipped 2 and is not reset.
        EXPECT_EQ(dataAsset("Middle")->level, withBackup ? 19 : 2);
        EXPECT_EQ(dataAsset("Last")->level, 40);
        EXPECT_EQ(log().count(kReset), 0);
        // Exactly one error: the broken file is reported once, and loading its backup is only a
        // warning.
        EXPECT_EQ(log().errors(), 1) << log().dump();
        const std::string path = savePath("DataSO_1.sdata");
        EXPECT_EQ(log().count(LogLevel::Error, "[Database::loadGame] save file '" + path + "': " + c.cause +
                                                   "; moved to '" + savePath(brokenName("DataSO_1.sdata")) + "'"),
                  1)
            << log().dump();
        EXPECT_EQ(
            log().count(LogLevel::Warning, "[Database::loadGame] save file '" + path +
                                               "' cannot be loaded: its backup '" + path + ".bak' is loaded instead"),
            withBackup ? 1 : 0)
            << log().dump();
        EXPECT_EQ(rawSave(brokenName("DataSO_1.sdata")), c.bytes);  // kept for the player to recover
        EXPECT_FALSE(rawSave("DataSO_1.sdata"));
        EXPECT_EQ(startProbeStarts(), starts + 1);

        // The next save writes the file anew; the broken one and the backup stay as they are.
        ASSERT_TRUE(database()->saveGame());
        // rfind at position 0 tests for a prefix. A missing file becomes an empty string, which
        // fails the test where using an empty optional would be undefined.
        EXPECT_EQ(saveText("DataSO_1.sdata").value_or("").rfind(withBackup ? R"({"level":19,)" : R"({"level":2,)", 0),
                  0u);
        EXPECT_EQ(rawSave(brokenName("DataSO_1.sdata")), c.bytes);
        // The save makes no backup of its own here, because the broken file was moved away and
        // there is no earlier good file to keep.
        EXPECT_EQ(saveText("DataSO_1.sdata.bak"),
                  withBackup ? std::optional<std::string>(R"({"level":19})") : std::nullopt);
    }
}

// Defined before the table, which cuts and extends it. Objects in one source file are initialized
// in the order they are written, so moving it below would build the cases from an unset string.
const std::string kValid = encodeSaveRecord(R"({"level":8})");

// For the invalid JSON, the text is 11 characters long, so the parser meets the end at column 12;
// that wording comes from the JSON library and may change with it. The oversized file is 1024 *
// 1024 + 1 bytes of "x", no valid record either, so the error shows that the size is checked
// before the decoding.
const BrokenCase brokenCases[] = {
    {"Empty", "", "save record empty"},
    {"Truncated", kValid.substr(0, kValid.size() - 3), "save record truncated"},
    {"WrongHeader", "\x01" + kValid.substr(1), "save record has a wrong serialization header"},
    {"OneByteAppended", kValid + "x", "save record has bytes after its message end"},
    {"Array", encodeSaveRecord("[1,2,3]"), "expected a JSON object, got an array"},
    {"InvalidJson", encodeSaveRecord(R"({"level":9,)"),
     "invalid JSON at line 1, column 12: syntax error while "
     "parsing object key - unexpected end of input; expected "
     "string literal"},
    {"LargerThanOneMebibyte", std::string(Vantor::SaveFile::kMaxBytes + 1, 'x'),
     "1048577 bytes, larger than the limit of 1048576 bytes"},
};

INSTANTIATE_TEST_SUITE_P(Files, BrokenSaveFile, ::testing::ValuesIn(brokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseTest, TextThatIsNotUtf8IsABrokenFile) {
    writeStandardContent(101000);
    // The record around the text is well formed, and only the byte 0xFF, which never occurs in
    // UTF-8, is wrong. The error therefore comes from the JSON step and not from the decoding.
    const std::string bytes = encodeSaveRecord("{\"level\":9,\"x\":\"\xff\"}");
    writeRawSave("DataSO_0.sdata", bytes);
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(rawSave(brokenName("DataSO_0.sdata")), bytes);
    EXPECT_EQ(log().countContaining("DataSO_0.sdata': invalid JSON at line 1, column "), 1) << log().dump();
}

TEST_F(DatabaseTest, MistypedMemberIsSkippedWithAnErrorAndTheOtherFilesStillLoad) {
    struct Case {
        const char* text;
        const char* named;
        int level;  // what the middle asset ends with
    };
    // A mistyped level leaves the shipped 2, while a mistyped sound does not stop the 21 beside it
    // from being applied. 99999999999 is a proper integer but too large for the 32-bit field.
    const Case cases[] = {
        {R"({"level":"nine","sound":true})", "field 'level': expected an integer, got a string", 2},
        {R"({"level":21,"sound":"yes"})", "field 'sound': expected true or false, got a string", 21},
        {R"({"level":99999999999,"sound":true})", "field 'level': 99999999999 is out of range", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases share one world, so the log, assets and save files of the case before must go
        // first.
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

TEST_F(DatabaseTest, EmptyDataFileIsMovedAsideAndTheShippedValuesAreSaved) {
    writeStandardContent(101000);
    // The file exists, though with no bytes, so this is not a first installation and must not
    // cause a reset.
    writeRawSave("DataSO_0.sdata", "");
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(log().count(kFirstInstallation), 0) << log().dump();
    EXPECT_EQ(log().count(LogLevel::Error, "[Database::loadGame] save file '" + savePath("DataSO_0.sdata") +
                                               "': save record empty; moved to '" +
                                               savePath(brokenName("DataSO_0.sdata")) + "'"),
              1)
        << log().dump();
    EXPECT_EQ(log().count(kReset), 0);
    EXPECT_EQ(dataAsset()->version, 101000);
    // Even a file without content is kept under its new name and not deleted.
    EXPECT_EQ(rawSave(brokenName("DataSO_0.sdata")), "");
    // The migration from "version 0" found nothing to migrate and saved the shipped values.
    EXPECT_EQ(saveText("DataSO_0.sdata"), resetText(101000));
}

TEST_F(DatabaseTest, ResetWritesTheSameFilesEveryTime) {
    writeDataAsset("DataSO", 1, 101000);
    writeDataAsset("Extra", 5, 7);
    writeVersionTemplate({});
    writeBootScene({"data/DataSO.json", "data/Extra.json"});
    ASSERT_TRUE(loadBoot());
    const auto first0 = rawSave("DataSO_0.sdata"), first1 = rawSave("DataSO_1.sdata");
    ASSERT_TRUE(first0 && first1);
    EXPECT_EQ(*first0, encodeSaveRecord(resetText(101000)));

    // Changed only in memory. The reset must bring back the first start's values, so the files end
    // up with the same bytes as before.
    dataAsset()->level = 30;
    database()->reset();
    // The reset has already written the files, so this save finds nothing changed.
    database()->saveGame();
    EXPECT_EQ(rawSave("DataSO_0.sdata"), first0);
    EXPECT_EQ(rawSave("DataSO_1.sdata"), first1);
    // Two assets reset at the first start and two by the call above; the saves reset nothing.
    EXPECT_EQ(log().count(kReset), 4);
    // Atomic replacement leaves no temporary files behind, and unchanged files make no backup.
    EXPECT_EQ(saveFiles(), (std::vector<std::string>{"DataSO_0.sdata", "DataSO_1.sdata"}));
}

TEST_F(DatabaseTest, ResetStampsTheShippedVersionOverALoadedOne) {
    writeStandardContent(101000);
    writeSave("DataSO_0.sdata", R"({"level":12,"version":102000})");
    ASSERT_TRUE(loadBoot());
    // The loaded version has replaced the shipped one in the asset, so the reset must take 101000
    // from somewhere other than the asset's current value.
    ASSERT_EQ(dataAsset()->version, 102000);
    database()->reset();  // as the control panel's reset does
    EXPECT_EQ(dataAsset()->version, 101000);
    EXPECT_EQ(saveText("DataSO_0.sdata"), resetText(101000));
    // The reset is saved like any other change, so the progress it replaced can still be found in
    // the backup.
    EXPECT_EQ(saveText("DataSO_0.sdata.bak"), R"({"level":12,"version":102000})");
}

// Every save keeps the file's previous good content as its backup; a save that changes nothing
// keeps the older backup.
TEST_F(DatabaseTest, EverySaveKeepsThePreviousGoodFileAsTheBackup) {
    writeStandardContent(101000);
    writeSave("DataSO_0.sdata", R"({"level":5,"version":101000})");
    ASSERT_TRUE(loadBoot());
    DataSO& data = *dataAsset();
    // Starting from a file with level 5, saving 6 keeps 5 and saving 7 keeps 6. Saving 7 again
    // must not copy the equal file over the backup, or 6 would be lost. Saving 8 then keeps 7.
    const struct {
        int level;
        const char* backupLevel;
    } steps[] = {{6, "5"}, {7, "6"}, {7, "6"}, {8, "7"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.level);
        data.level = step.level;
        ASSERT_TRUE(database()->saveGame());
        // The prefix {"level":6 is 10 characters, which is why the levels here have one digit.
        EXPECT_EQ(saveText("DataSO_0.sdata").value_or("").substr(0, 10), R"({"level":)" + std::to_string(step.level));
        EXPECT_EQ(saveText("DataSO_0.sdata.bak").value_or("").substr(0, 10),
                  std::string(R"({"level":)") + step.backupLevel);
    }
    EXPECT_EQ(saveFiles(), (std::vector<std::string>{"DataSO_0.sdata", "DataSO_0.sdata.bak"}));
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

// The file broken while the game runs (one byte appended), then a level saved: the broken bytes
// are moved aside, the good backup is kept, the new level is written.
TEST_F(DatabaseTest, FileBrokenWhileTheGameRunsIsMovedAsideBySaving) {
    writeStandardContent(101000);
    writeSave("DataSO_0.sdata", R"({"level":36,"version":101000})");
    ASSERT_TRUE(loadBoot());
    dataAsset()->level = 37;
    // This good save makes the file with level 36 the backup and writes 37.
    ASSERT_TRUE(database()->saveGame());
    // One byte too many is enough to make the record invalid, while the text inside can still be
    // seen to be level 37.
    const std::string broken = *rawSave("DataSO_0.sdata") + "x";
    writeRawSave("DataSO_0.sdata", broken);

    dataAsset()->level = 38;
    EXPECT_TRUE(database()->saveGame());
    EXPECT_EQ(rawSave(brokenName("DataSO_0.sdata")), broken);
    // The backup is still 36: the broken file was not good content, so it must not replace the one
    // good copy.
    EXPECT_EQ(saveText("DataSO_0.sdata.bak"), R"({"level":36,"version":101000})");
    EXPECT_EQ(saveText("DataSO_0.sdata").value_or("").substr(0, 11), R"({"level":38)");
    EXPECT_EQ(log().countContaining("[Database::saveGame] save file '" + savePath("DataSO_0.sdata") +
                                    "': save record has bytes after its message end; moved to '"),
              1)
        << log().dump();
}

TEST_F(DatabaseTest, MissingFileWithABackupLoadsTheBackup) {
    writeStandardContent(101000);
    // Only the backup is there. It counts as an earlier installation, so nothing is reset and its
    // level 14 is used.
    writeSave("DataSO_0.sdata.bak", R"({"level":14,"version":101000})");
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(dataAsset()->level, 14);
    EXPECT_EQ(log().count(kFirstInstallation), 0);
    EXPECT_EQ(log().count(kReset), 0);
    EXPECT_EQ(log().count(LogLevel::Warning, "[Database::loadGame] save file '" + savePath("DataSO_0.sdata") +
                                                 "' is missing: its backup '" + savePath("DataSO_0.sdata.bak") +
                                                 "' is loaded instead"),
              1)
        << log().dump();
}

TEST_F(DatabaseTest, BrokenFileAndBrokenBackupAreBothMovedAside) {
    writeStandardContent(101000);
    // Neither text is a save record, so the load finds nothing to use and the asset keeps its
    // shipped values. Both files are kept under stamped names for recovery.
    writeRawSave("DataSO_0.sdata", "broken");
    writeRawSave("DataSO_0.sdata.bak", "also broken");
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(rawSave(brokenName("DataSO_0.sdata")), "broken");
    EXPECT_EQ(rawSave(brokenName("DataSO_0.sdata.bak")), "also broken");
    EXPECT_EQ(log().count(kReset), 0);
}

TEST_F(DatabaseTest, SecondBrokenFileOfTheSameSecondGetsItsOwnName) {
    writeStandardContent(101000);
    // Takes the name the database would choose for a file broken in this second. The second file
    // must then get the suffix -2, because a plain rename would overwrite the first.
    writeRawSave(brokenName("DataSO_0.sdata"), "the first");
    writeRawSave("DataSO_0.sdata", "the second");
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(rawSave(brokenName("DataSO_0.sdata")), "the first");
    EXPECT_EQ(rawSave(brokenName("DataSO_0.sdata") + "-2"), "the second");
}

TEST_F(DatabaseTest, LengthFieldGrowsToTwoBytesAt128BytesOfText) {
    writeStandardContent(101000);
    ASSERT_TRUE(loadBoot());
    DataSO& data = *dataAsset();
    const std::size_t resetLength = resetText(101000).size();
    // The subtraction below is unsigned, so a reset text longer than the target would wrap round
    // to a huge number of digits.
    ASSERT_LT(resetLength, 127u);
    for (std::size_t target : {127u, 128u}) {
        SCOPED_TRACE(target);
        // firstLaunchTime "0" becomes a number of 1 + (target - resetLength) digits.
        data.firstLaunchTime = 1;
        // The reset text is 122 characters long. For 127 the value is multiplied by ten 5 times to
        // 100000, whose six digits replace the single "0"; for 128 it becomes 1000000.
        for (std::size_t i = 0; i < target - resetLength; ++i) data.firstLaunchTime *= 10;
        database()->saveGame();
        const std::string bytes = *rawSave("DataSO_0.sdata");
        ASSERT_EQ(Vantor::SaveFile::textOf(data).size(), target);
        if (target == 127) {
            // The length follows 22 leading bytes and is stored seven bits at a time, lowest
            // first, with the top bit set when more follow. 127 fits in the one byte 0x7F, and one
            // byte comes after the text.
            EXPECT_EQ(static_cast<unsigned char>(bytes[22]), 0x7F);
            EXPECT_EQ(bytes.size(), 22u + 1 + 127 + 1);
        } else {
            // 128 needs an eighth bit: the low seven bits are 0, so the first byte is 0x80 with
            // its top bit saying that another follows, and the second is 0x01.
            EXPECT_EQ(static_cast<unsigned char>(bytes[22]), 0x80);
            EXPECT_EQ(static_cast<unsigned char>(bytes[23]), 0x01);
            EXPECT_EQ(bytes.size(), 22u + 2 + 128 + 1);
        }
        // Reading the file back shows that the decoder handles both lengths as well.
        EXPECT_EQ(saveText("DataSO_0.sdata"), Vantor::SaveFile::textOf(data));
    }
}

TEST_F(DatabaseTest, FailedWriteIsLoggedEveryTimeAndTheOtherEntriesAreStillWritten) {
    writeDataAsset("DataSO", 1, 101000);
    writeDataAsset("Extra", 5, 7);
    writeVersionTemplate({});
    writeBootScene({"data/DataSO.json", "data/Extra.json"});
    // A directory where the first file belongs: it can be neither read nor replaced.
    std::filesystem::create_directories(savePath("DataSO_0.sdata"));
    ASSERT_TRUE(loadBoot());
    // The start also met the directory, so its lines are removed before the saves are counted.
    log().clear();

    const std::string failed =
        "[Database::saveGame] save file '" + savePath("DataSO_0.sdata") + "' cannot be written: Is a directory";
    // Changed so that the second file's content proves it was written after the first one failed.
    dataAsset("Extra")->level = 12;
    for (int save = 1; save <= 2; ++save) {
        EXPECT_FALSE(database()->saveGame());  // never reported as success
        // The count must rise with the loop, 1 and then 2: a repeated failure is logged again and
        // not only the first time.
        EXPECT_EQ(log().count(LogLevel::Error, failed), save) << log().dump();
        EXPECT_TRUE(database()->savingFails());
    }
    EXPECT_TRUE(host::Files::isDirectory(savePath("DataSO_0.sdata")));
    EXPECT_EQ(saveText("DataSO_1.sdata"),
              R"({"level":12,"version":7,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,)"
              R"("disableHaptic":false,"sound":true})");

    // filesystem::remove throws if a directory is not empty, so this also shows that the failed
    // saves left nothing inside it. With the way clear, one good save ends the failing state.
    std::filesystem::remove(savePath("DataSO_0.sdata"));
    EXPECT_TRUE(database()->saveGame());
    EXPECT_FALSE(database()->savingFails());
}

TEST_F(DatabaseTest, UnwritableSaveDirectoryIsReportedAtTheStart) {
    writeStandardContent(101000);
    // A plain file under the directory's name makes it impossible to create the directory or to
    // write below it.
    std::ofstream(dataDir() + "/savedata") << "a file where the save directory belongs";
    ASSERT_TRUE(loadBoot());
    EXPECT_TRUE(database()->savingFails());
    const std::string directory = saveDir();
    // The start tests the directory itself, so the problem is known before progress is made. The
    // last words are the system's text for the error.
    EXPECT_EQ(log().count(LogLevel::Error, "[Database::Awake] Progress is not being saved: the save directory '" +
                                               directory + "' cannot be written: Not a directory"),
              1)
        << log().dump();
    // The first installation's save fails and says so too.
    EXPECT_EQ(log().countContaining("[Database::saveGame] save file '" + savePath("DataSO_0.sdata") +
                                    "' cannot be written: the directory '" + directory + "' cannot be created: "),
              1)
        << log().dump();
}

TEST_F(DatabaseTest, FileNameIsTheFullTypeNameWithDotsAndThePosition) {
    writeDataAsset("DataSO", 1, 101000);
    writeAssetFile("data/Base.json", R"({"type":"BaseDataSO","fields":{"level":4}})");
    writeVersionTemplate({});
    // The number is the position in the whole list, not a count per type, so the asset listed
    // twice is saved as 0 and 2 with the base asset's 1 between. Reordering this list would
    // therefore match files to other assets.
    writeBootScene({"data/DataSO.json", "data/Base.json", "data/DataSO.json"});
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(saveFiles(), (std::vector<std::string>{"DataSO_0.sdata", "DataSO_2.sdata", "Vantor.BaseDataSO_1.sdata"}));
}

TEST_F(DatabaseTest, FileOfAnEarlierBuildNamedWithColonsIsReadAndRenamed) {
    writeDataAsset("DataSO", 1, 101000);
    writeAssetFile("data/Base.json", R"({"type":"BaseDataSO","fields":{"level":4}})");
    writeVersionTemplate({});
    writeBootScene({"data/DataSO.json", "data/Base.json"});
    // The other entry has its file under the current name, so the start is not a first
    // installation and only the second file needs renaming.
    writeSave("DataSO_0.sdata", R"({"level":2,"version":101000})");
    writeSave("Vantor::BaseDataSO_1.sdata", R"({"level":9})");
    ASSERT_TRUE(loadBoot());
    // Looked up by path and cast, because this asset is the base type and not a DataSO.
    auto* base = dynamic_cast<Vantor::BaseDataSO*>(host::AssetDatabase::find("data/Base.json"));
    ASSERT_NE(base, nullptr);
    // 9 comes from the old file; the shipped value is 4.
    EXPECT_EQ(base->level, 9);
    // The old name is gone, so the file was moved and not copied, and a later start finds only one
    // candidate.
    EXPECT_EQ(saveFiles(), (std::vector<std::string>{"DataSO_0.sdata", "Vantor.BaseDataSO_1.sdata"}));
    EXPECT_EQ(saveText("Vantor.BaseDataSO_1.sdata"), R"({"level":9})");
    EXPECT_EQ(log().count(LogLevel::Info, "[Database::loadGame] save file '" + savePath("Vantor::BaseDataSO_1.sdata") +
                                              "' renamed to '" + savePath("Vantor.BaseDataSO_1.sdata") + "'"),
              1)
        << log().dump();
}

TEST_F(DatabaseTest, LoadingTheSceneAgainLoadsAgain) {
    writeStandardContent(101000);
    ASSERT_TRUE(loadBoot());
    Database* first = Database::instance() ? dynamic_cast<Database*>(Database::instance()) : nullptr;
    ASSERT_NE(first, nullptr);
    // Written between the two loads, so level 77 can come only from reading the file again.
    writeSave("DataSO_0.sdata", R"({"level":77})");

    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(dataAsset()->level, 77);
    EXPECT_EQ(log().count(kDeviceMode), 2);
    // The first scene's database must be gone, or two of them would save the same files.
    EXPECT_EQ(world().findObjectsOfType<Database>().size(), 1u);
    // The first pointer is only compared and never followed, since its object ended with its
    // scene.
    EXPECT_NE(Database::instance(), first);
}

}  // namespace
}  // namespace persistence_tests
