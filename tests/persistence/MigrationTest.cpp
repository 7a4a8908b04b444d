// The version check and the migration of save files through the steps of the version template.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MigrationSteps.h"
#include "PersistenceFixture.h"
#include "host/content/AssetDatabase.h"
#include "persistence/DBMigrationManager.h"
#include "persistence/SaveRecord.h"

namespace persistence_tests {
namespace {

using host::LogLevel;
using Vantor::DBMigrationManager;

// Logged when a migration begins, so a count of 0 or 1 tells the tests whether one ran at all.
constexpr const char* kStarted = "[Database::migrateDB] Migration started.";

class MigrationTest : public PersistenceWorld {
protected:
    // The call list is a function-local static that outlives each test, so calls left by an
    // earlier test would break the exact and empty comparisons.
    void SetUp() override { stepCalls().clear(); }

    // The shipped DataSO (101000) and a second DataSO, their saves at 100500 (major 100).
    void writeTwoEntries(const std::vector<std::string>& steps) {
        writeDataAsset("DataSO", 1, 101000);
        // Extra ships with version 0, which lets the tests see that only entry zero gets the new
        // version stamped.
        writeDataAsset("Extra", 1, 0);
        writeVersionTemplate(steps);
        writeBootScene({"data/DataSO.json", "data/Extra.json"});
        // The saved 100500 has major number 100 and the shipped 101000 has 101, so an update is
        // due and steps above 100 are selected.
        writeSave("DataSO_0.sdata", R"({"level":3,"version":100500})");
        writeSave("DataSO_1.sdata", R"({"level":4})");
    }
    // Builds the complete text expected on disk after a migration. The saves written above hold
    // only one or two members, but the rewritten file holds them all, in this order.
    std::string fullText(int level, int version) const {
        return R"({"level":)" + std::to_string(level) + R"(,"version":)" + std::to_string(version) +
               R"(,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,"disableHaptic":false,"sound":true})";
    }
};

TEST_F(MigrationTest, UpdateRunsTheNewerStepsInOrderOnEveryFileAndStampsTheVersion) {
    // The template order is mixed on purpose. V100 must drop out because 100 is not newer than the
    // saved major number, and V101 must run before V102 although it is listed after it.
    writeTwoEntries({"V102", "V100", "V101"});
    ASSERT_TRUE(loadBoot()) << log().dump();

    EXPECT_EQ(log().count(LogLevel::Info,
                          "[Database::versionCheck] UPDATE NEEDED! From Version 'v100500' To Version: 'v101000' "),
              1)
        << log().dump();
    // Both entries are of type DataSO, so the recorded name is the same for both files. The
    // grouping shows that one file passes through all its steps before the next file begins.
    EXPECT_EQ(stepCalls(), (std::vector<std::string>{"V101 DataSO", "V102 DataSO", "V101 DataSO", "V102 DataSO"}));
    // 3 becomes 31 in V101 and 312 in V102; the reverse order would give 321.
    EXPECT_EQ(dataAsset()->level, 312);
    EXPECT_EQ(dataAsset()->version, 101000);
    EXPECT_EQ(dataAsset("Extra")->level, 412);
    EXPECT_EQ(saveText("DataSO_0.sdata"), fullText(312, 101000));
    EXPECT_EQ(saveText("DataSO_1.sdata"), fullText(412, 0));

    const std::string inOrder[] = {
        kStarted,
        "[Database::migrateDB] persistent data path: " + savePath("DataSO_0.sdata"),
        R"([DBMigrationManager::migrate] Original Data: '{"level":3,"version":100500}')",
        R"([DBMigrationManager::migrate] Migrated to Version: 'V101' Filename: 'DataSO' Json: {"level":31,"version":100500})",
        R"([DBMigrationManager::migrate] Migrated to Version: 'V102' Filename: 'DataSO' Json: {"level":312,"version":100500})",
        "[Database::migrateDB] persistent data path: " + savePath("DataSO_1.sdata"),
        R"([DBMigrationManager::migrate] Original Data: '{"level":4}')",
        "[DBMigrationManager::release] Released.",
        "[Database::migrateDB] Total 2 files are updated!",
        "[Database::Awake] Database is working on Device Mode.",
    };
    // Starts below any valid index, so a first line found at index 0 still passes the strict
    // comparison.
    int previous = -1;
    for (const std::string& line : inOrder) {
        // Exactly one occurrence is required before the position is compared, since a repeated
        // line would make its index ambiguous.
        EXPECT_EQ(log().count(LogLevel::Info, line), 1) << line << "\n" << log().dump();
        EXPECT_GT(indexOf(line), previous) << line << "\n" << log().dump();
        previous = indexOf(line);
    }
    EXPECT_EQ(log().errors(), 0) << log().dump();
    EXPECT_EQ(world().find("Versions"), nullptr);  // the template instance is gone

    // The stamped version makes the next start a plain version check.
    log().clear();
    // Without this the calls of the first start would still be listed and the emptiness check
    // below would fail.
    stepCalls().clear();
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(log().count("[Database::versionCheck] Version: '101000' Version(Major 3 Digits): '101'"), 1)
        << log().dump();
    EXPECT_TRUE(stepCalls().empty());
}

TEST_F(MigrationTest, SavedVersionNotOlderThanTheShippedOneMigratesNothing) {
    struct Case {
        int saved;
        const char* line;
    };
    // Both cases expect the same line, because the check reports the shipped version and not the
    // saved one.
    const Case cases[] = {
        {101000, "[Database::versionCheck] Version: '101000' Version(Major 3 Digits): '101'"},
        {102000, "[Database::versionCheck] Version: '101000' Version(Major 3 Digits): '101'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // One fixture serves both rounds and both expect the same line, so without clearing the
        // log the second round would count it twice.
        log().clear();
        host::AssetDatabase::unloadAll();
        writeStandardContent(101000, {"V101", "V102"});
        writeSave("DataSO_0.sdata", R"({"level":5,"version":)" + std::to_string(c.saved) + "}");
        ASSERT_TRUE(loadBoot());
        EXPECT_EQ(log().count(LogLevel::Info, c.line), 1) << log().dump();
        EXPECT_EQ(log().count(kStarted), 0);
        EXPECT_TRUE(stepCalls().empty());
        EXPECT_EQ(dataAsset()->version, c.saved);  // a newer saved number comes into memory
    }
}

TEST_F(MigrationTest, TemplateWithoutStepsRewritesUnchangedTextsAndStampsTheVersion) {
    // With no steps the migration still passes over both files: each text is logged, counted and
    // written back. The levels stay 3 and 4, while the members missing from the short saves are
    // filled in.
    writeTwoEntries({});
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(log().count(R"([DBMigrationManager::migrate] Original Data: '{"level":3,"version":100500}')"), 1);
    EXPECT_EQ(log().count(R"([DBMigrationManager::migrate] Original Data: '{"level":4}')"), 1);
    EXPECT_EQ(log().count("[Database::migrateDB] Total 2 files are updated!"), 1);
    EXPECT_EQ(saveText("DataSO_0.sdata"), fullText(3, 101000));
    EXPECT_EQ(saveText("DataSO_1.sdata"), fullText(4, 0));
}

TEST_F(MigrationTest, FileThatCannotBeMigratedIsLeftAndTheOthersGoOn) {
    // V101 succeeds before V104 throws, so an intermediate level of 31 exists for the first file.
    // The level of 3 expected below proves that a half-migrated text is dropped as a whole.
    writeTwoEntries({"V101", "V104"});
    ASSERT_TRUE(loadBoot());
    // Two errors are expected, one per file; both name DataSO because the step is given the type
    // name and not the save file's name.
    EXPECT_EQ(log().count(LogLevel::Error, "[Database::migrateDB] Error: std::runtime_error: cannot migrate DataSO"), 2)
        << log().dump();
    // The failed texts were loaded unchanged; the version is stamped all the same.
    EXPECT_EQ(dataAsset()->level, 3);
    EXPECT_EQ(saveText("DataSO_0.sdata"), fullText(3, 101000));
    // The total also counts files whose migration failed.
    EXPECT_EQ(log().count("[Database::migrateDB] Total 2 files are updated!"), 1);
}

TEST_F(MigrationTest, MissingFileAndUnimplementedStepAreErrorsOfTheirFileOnly) {
    writeTwoEntries({"V105"});
    // Removed after the world is written, so entry one still exists in the scene but has no file
    // to read.
    std::remove(savePath("DataSO_1.sdata").c_str());
    ASSERT_TRUE(loadBoot());
    // Counted once, not twice: the second file already fails when it is read and never reaches the
    // step.
    EXPECT_EQ(log().count(LogLevel::Error,
                          "[Database::migrateDB] Error: Vantor::VantorError: [BaseMigration::migration] The step "
                          "'V105' does not implement its migration."),
              1)
        << log().dump();
    EXPECT_EQ(log().count(LogLevel::Error, "[Database::migrateDB] Error: Vantor::SaveFileError: save file '" +
                                               savePath("DataSO_1.sdata") + "' cannot be read"),
              1)
        << log().dump();
    EXPECT_EQ(saveText("DataSO_0.sdata"), fullText(3, 101000));
}

TEST_F(MigrationTest, StepWithoutANumberIsSkippedWithAPlainLine) {
    writeTwoEntries({"VersionX", "V102"});
    ASSERT_TRUE(loadBoot());
    // The name is upper-cased and stripped of its V before it is read as a number, hence
    // 'ERSIONX'. The line appears once although two files are migrated, since steps are selected
    // once for the whole run.
    EXPECT_EQ(log().count(LogLevel::Info, "[BaseMigration] 'ERSIONX' is not a decimal version number."), 1)
        << log().dump();
    EXPECT_EQ(stepCalls(), (std::vector<std::string>{"V102 DataSO", "V102 DataSO"}));
    // Only V102 touches the level: 3 * 10 + 2 = 32.
    EXPECT_EQ(dataAsset()->level, 32);
}

TEST_F(MigrationTest, LowerCaseStepNameStopsTheMigrationBeforeAnyFileIsTouched) {
    // Two selected steps are needed here, because the ordering reads the names only when it has
    // something to compare, and it does not accept the lower-case v.
    writeTwoEntries({"v103", "V101"});
    // Keeps the raw file contents, so that even a rewrite with the same decoded text but other
    // bytes would be noticed.
    const auto before0 = rawSave("DataSO_0.sdata"), before1 = rawSave("DataSO_1.sdata");
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(log().count(LogLevel::Error, "[BaseMigration] 'v103' is not a decimal version number."), 1)
        << log().dump();
    EXPECT_TRUE(stepCalls().empty());
    EXPECT_EQ(rawSave("DataSO_0.sdata"), before0);
    EXPECT_EQ(rawSave("DataSO_1.sdata"), before1);
    // The start of the database breaks off before its closing line, yet the template instance is
    // still removed from the world.
    EXPECT_EQ(log().count("[Database::Awake] Database is working on Device Mode."), 0);
    EXPECT_EQ(world().find("Versions"), nullptr);
    // Taken before the first frame, so that the 1 expected below can only come from frames(1).
    EXPECT_EQ(startProbeStarts(), 0);
    frames(1);
    EXPECT_EQ(startProbeStarts(), 1);  // the rest of the scene runs
}

TEST_F(MigrationTest, LowerCaseStepAloneIsSelectedAndRuns) {
    // The same name that stops the previous test works here: selection upper-cases it to V103, and
    // a single step leaves the ordering nothing to compare. The level becomes 3 * 10 + 3 = 33.
    writeTwoEntries({"v103"});
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(dataAsset()->level, 33);
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

TEST_F(MigrationTest, EntryZeroThatIsNoDataSOFailsTheVersionHooks) {
    // Entry zero has a version but the wrong type. The save is older than the asset, so a DataSO
    // in its place would have been migrated; here the lookup fails and no step runs.
    writeAssetFile("data/Base.json", R"({"type":"BaseDataSO","fields":{"version":101000}})");
    writeVersionTemplate({"V101"});
    writeBootScene({"data/Base.json"});
    writeSave("DataSO_0.sdata", R"({"version":100500})");
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(log().count(LogLevel::Error, "[Database::getDatabaseSO] DataSO could not be found!"), 1) << log().dump();
    EXPECT_TRUE(stepCalls().empty());
}

// "First Installation." only when no save file existed. A save without a readable version (one
// written by a build whose reset stamped 0, one without the member, or a broken one) is older
// than every version: the steps run and the shipped version is stamped.
struct StartCase {
    // Also used as the suffix of the generated test name, so it must be unique and consist of
    // characters that GoogleTest accepts there.
    const char* name;
    std::string main;    // the bytes of DataSO_0.sdata; empty: no file
    std::string backup;  // the bytes of DataSO_0.sdata.bak; empty: no file
    std::string line;    // the version check's line
    bool migrates;
};

class VersionCheckAtStart : public MigrationTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(VersionCheckAtStart, LogsItsLineAndMigratesOnlyOlderSaves) {
    const StartCase& c = GetParam();
    writeStandardContent(101000, {"V101"});
    // Written raw because the case data is already encoded, and some of it is deliberately
    // damaged.
    if (!c.main.empty()) writeRawSave("DataSO_0.sdata", c.main);
    if (!c.backup.empty()) writeRawSave("DataSO_0.sdata.bak", c.backup);
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(log().count(LogLevel::Info, c.line), 1) << log().dump();
    // The comparison yields true or false, which counts as 1 or 0: the line is expected once in
    // the first-installation case and nowhere else.
    EXPECT_EQ(log().count("[Database::versionCheck] First Installation."), c.line.find("First") != std::string::npos);
    EXPECT_EQ(log().count(kStarted), c.migrates ? 1 : 0) << log().dump();
    // BrokenWithoutBackup starts a migration, but its text cannot be read, so no step is called.
    // The name is compared through std::string because comparing two char pointers would compare
    // addresses.
    EXPECT_EQ(stepCalls().size(), c.migrates && c.name != std::string("BrokenWithoutBackup") ? 1u : 0u);
    EXPECT_EQ(dataAsset()->version, 101000);  // stamped, loaded or reset to the shipped version
}

// The trailing space is part of the logged line. Both constants must stay above startCases, which
// copies them while the file's globals are initialized in order of definition.
const std::string kUpdateFromZero = "[Database::versionCheck] UPDATE NEEDED! From Version 'v0' To Version: 'v101000' ";
const std::string kCurrent = "[Database::versionCheck] Version: '101000' Version(Major 3 Digits): '101'";

// The appended "x" is what breaks a record. A broken main file with a good backup takes its
// version from the backup, so no migration follows; without a backup the version counts as 0.
const StartCase startCases[] = {
    {"NoSaveFile", "", "", "[Database::versionCheck] First Installation.", false},
    {"VersionZero", Vantor::encodeSaveRecord(R"({"level":5,"version":0})"), "", kUpdateFromZero, true},
    {"NoVersionMember", Vantor::encodeSaveRecord(R"({"level":5})"), "", kUpdateFromZero, true},
    {"CurrentVersion", Vantor::encodeSaveRecord(R"({"level":5,"version":101000})"), "", kCurrent, false},
    {"OnlyTheBackup", "", Vantor::encodeSaveRecord(R"({"level":5,"version":101000})"), kCurrent, false},
    {"BrokenWithABackup", Vantor::encodeSaveRecord(R"({"level":6,"version":101000})") + "x",
     Vantor::encodeSaveRecord(R"({"level":5,"version":101000})"), kCurrent, false},
    {"BrokenWithoutBackup", Vantor::encodeSaveRecord(R"({"level":6,"version":101000})") + "x", "", kUpdateFromZero,
     true},
};

INSTANTIATE_TEST_SUITE_P(Saves, VersionCheckAtStart, ::testing::ValuesIn(startCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A mistyped version member is skipped like any mistyped member, so the save reads as version 0:
// every step migrates it, and the load names the member it skipped.
TEST_F(MigrationTest, MistypedVersionCountsAsVersionZero) {
    writeStandardContent(101000, {"V101"});
    // The version is a string here. The step changes only the level, so the string is still in the
    // migrated text when the load reports it.
    writeSave("DataSO_0.sdata", R"({"level":2,"version":"100500"})");
    ASSERT_TRUE(loadBoot());
    EXPECT_EQ(log().count(kUpdateFromZero), 1) << log().dump();
    EXPECT_EQ(stepCalls(), (std::vector<std::string>{"V101 DataSO"}));
    EXPECT_EQ(log().countContaining("[Database::loadGame] save file '" + savePath("DataSO_0.sdata") +
                                    "': field 'version': expected an integer, got a string"),
              1)
        << log().dump();
}

TEST(MigrationRulesTest, MajorNumberIsTheFirstThreeDigitsOfThePaddedVersion) {
    // Short numbers are filled with zeros on the right, 12 to 120, and long ones cut, 1234567 to
    // 123. The minus sign takes one of the three places, so -5 becomes -50.
    const std::pair<int, int> cases[] = {{1, 100},      {12, 120},     {123, 123},     {1234, 123}, {12345, 123},
                                         {100500, 100}, {101000, 101}, {1234567, 123}, {0, 0},      {-5, -50}};
    for (auto [version, major] : cases) EXPECT_EQ(DBMigrationManager::majorOf(version), major) << version;
}

TEST(MigrationRulesTest, StepNumbersAndNumericText) {
    EXPECT_EQ(Vantor::BaseMigration::selectionNumber("V101"), 101);
    // Every V is removed after upper-casing, not only the first, so v1v02 leaves 102.
    EXPECT_EQ(Vantor::BaseMigration::selectionNumber("v1v02"), 102);
    // What remains must be a decimal number in range: a qualified name leaves letters and colons,
    // a bare V leaves nothing, and the last value is too large.
    EXPECT_THROW(Vantor::BaseMigration::selectionNumber("Game::V101"), Vantor::VantorError);
    EXPECT_THROW(Vantor::BaseMigration::selectionNumber("V"), Vantor::VantorError);
    EXPECT_THROW(Vantor::BaseMigration::selectionNumber("V99999999999"), Vantor::VantorError);

    const std::pair<const char*, double> numbers[] = {{"42", 42}, {" -2.5 ", -2.5}, {"+3e2", 300}, {"0.1", 0.1}};
    for (auto [text, value] : numbers)
        EXPECT_DOUBLE_EQ(LevelDigitStep::toDouble(std::string_view(text)), value) << text;
    // The whole text has to form one number, so a decimal comma, a second sign or a trailing
    // letter is an error and not a shorter number.
    for (const char* text : {"", "abc", "1,5", "+-1", "2x"})
        EXPECT_THROW(LevelDigitStep::toDouble(std::string_view(text)), Vantor::VantorError) << text;
    EXPECT_EQ(LevelDigitStep::toDouble(Vantor::FieldValue(true)), 1.0);
    // The value lies beyond 32 bits, so a narrowing on the way would show. As a power of two it is
    // exact in a double, which allows the plain equality.
    EXPECT_EQ(LevelDigitStep::toDouble(Vantor::FieldValue(std::int64_t{1} << 40)), 1099511627776.0);
    EXPECT_EQ(LevelDigitStep::toDouble(Vantor::FieldValue(std::string("7.25"))), 7.25);
}

}  // namespace
}  // namespace persistence_tests
