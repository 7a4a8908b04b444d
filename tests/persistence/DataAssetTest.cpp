// The data assets: construction and reset values, their save text, named field access, and the
// transient state asset's reset on unload.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>

#include "LogCapture.h"
#include "PersistenceFixture.h"
#include "host/content/AssetDatabase.h"
#include "host/core/Registration.h"
#include "persistence/DataSO.h"
#include "persistence/GameStateSO.h"
#include "persistence/SaveFile.h"

namespace persistence_tests {
namespace {

using Vantor::FieldAccessError;
using Vantor::FieldValue;
using Vantor::SaveFile;

// Counts the resets GameStateSO makes of itself.
class CountingStateSO : public GameStateSO {
public:
    // Static, so it also counts resets of the instance that the asset database makes, and can
    // still be read after that instance is unloaded. A test must set it to zero first.
    static inline int resets = 0;
    // Does not call the base reset, so the fields keep their values and only the call is counted.
    void reset() override { ++resets; }
};
// Lets the asset database create the class from the "type" name in the JSON file that the unload
// test writes.
HOST_REGISTER_ASSET(CountingStateSO, "CountingStateSO", "CountingStateSO");

TEST(DataAssetTest, ConstructionZeroesEveryFieldAndResetGivesTheDefaults) {
    testing_support::LogCapture log;
    DataSO data;
    EXPECT_EQ(SaveFile::textOf(data),
              R"({"level":0,"version":0,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,)"
              R"("disableHaptic":false,"sound":false})");
    // Neither construction nor writing the text logs anything, so the one reset line expected
    // below comes from reset() alone.
    EXPECT_EQ(log.lines().size(), 0u);

    data.level = 9;
    data.version = 101000;
    data.firstLaunchTime = 5;
    data.disableAds = data.disableHaptic = true;
    data.reset();
    EXPECT_EQ(SaveFile::textOf(data), kResetText);
    EXPECT_EQ(log.count(host::LogLevel::Info, "[BaseDataSO::reset]"), 1) << log.dump();
}

TEST(DataAssetTest, SaveTextKeepsTheWholeRangeOfEveryField) {
    DataSO data;
    data.level = std::numeric_limits<std::int32_t>::min();
    data.version = std::numeric_limits<std::int32_t>::max();
    // Such values do not fit a double exactly: passed through one, 9223372036854775807 would come
    // back as 9223372036854775808. The exact digits here and the round trip below show that 64-bit
    // integers stay integers both ways.
    data.firstLaunchTime = std::numeric_limits<std::int64_t>::max();
    data.initialPlayTime = std::numeric_limits<std::int64_t>::min();
    data.disableHaptic = true;
    const std::string text = SaveFile::textOf(data);
    EXPECT_EQ(text, R"({"level":-2147483648,"version":2147483647,"firstLaunchTime":9223372036854775807,)"
                    R"("initialPlayTime":-9223372036854775808,"disableAds":false,"disableHaptic":true,"sound":false})");

    DataSO copy;
    SaveFile::applyText(copy, text, "copy");
    EXPECT_EQ(SaveFile::textOf(copy), text);
}

TEST(DataAssetTest, ApplyingOverwritesInPlaceAndRejectsWhatIsNotAnObject) {
    DataSO data;
    data.reset();
    // Unknown members are ignored; fields without a member keep their value.
    EXPECT_EQ(SaveFile::applyText(data, R"({"level":7,"coins":3,"sound":false})", "a"), "");
    EXPECT_EQ(data.level, 7);
    EXPECT_FALSE(data.sound);
    EXPECT_EQ(data.version, 0);

    // An array, a bare string, an object cut short and no text at all. These make applyText throw,
    // unlike a single member of the wrong type, which is skipped.
    for (const char* bad : {"[1,2]", "\"text\"", "{\"level\":", ""}) {
        SCOPED_TRACE(bad);
        DataSO target;
        target.level = 3;
        try {
            // The path serves only to name the file in the error; no such file is made by the
            // test.
            SaveFile::applyText(target, bad, "/d/DataSO_0.sdata");
            ADD_FAILURE() << "accepted";
        } catch (const Vantor::SaveFileError& e) {
            EXPECT_NE(std::string(e.what()).find("'/d/DataSO_0.sdata'"), std::string::npos) << e.what();
        }
        // A refused text must leave the asset as it was, with no member half applied.
        EXPECT_EQ(target.level, 3);
    }
}

TEST(DataAssetTest, AMistypedMemberIsSkippedAndNamedWithItsExpectedType) {
    struct Case {
        const char* text;
        const char* named;  // the member and what it expects
    };
    // 4294967296 is 2 to the power of 32, which would silently become 0 if cut to 32 bits, so the
    // range is checked before the value is stored.
    const Case cases[] = {
        {R"({"level":"8","sound":true})", "field 'level': expected an integer, got a string"},
        {R"({"level":4294967296,"sound":true})", "field 'level': 4294967296 is out of range (-2147483648..2147483647)"},
        {R"({"sound":1,"level":9})", "field 'sound': expected true or false, got a number"},
        {R"({"level":1.5,"sound":true})", "field 'level': expected an integer, got 1.5"},
        {R"({"firstLaunchTime":[1],"level":9,"sound":true})",
         "field 'firstLaunchTime': expected an integer, got an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DataSO target;
        target.level = 3;
        target.firstLaunchTime = 77;
        std::string skipped;
        // Skipped members are returned as text and not thrown, so the caller can log them and keep
        // the rest of the file.
        ASSERT_NO_THROW(skipped = SaveFile::applyText(target, c.text, "/d/DataSO_0.sdata"));
        EXPECT_NE(skipped.find("save file '/d/DataSO_0.sdata': "), std::string::npos) << skipped;
        EXPECT_NE(skipped.find(c.named), std::string::npos) << skipped;
        // The valid members are applied, the mistyped one keeps its value.
        const std::string_view text(c.text);
        // The expected values are read from the case's own text, so a new case must write
        // "level":9 and "sound":true exactly so, without spaces. Otherwise level must still be 3
        // and sound false, its constructed value.
        EXPECT_EQ(target.level, text.find("\"level\":9") != text.npos ? 9 : 3);
        EXPECT_EQ(target.sound, text.find("\"sound\":true") != text.npos);
        EXPECT_EQ(target.firstLaunchTime, 77);
    }
}

TEST(DataAssetTest, NamedAccessReadsAndWritesOwnAndInheritedFieldsInTheirTypes) {
    DataSO data;
    data.reset();
    data.firstLaunchTime = 1'700'000'000'000;
    // Access goes through a const base reference, which shows that reading by name needs neither
    // the concrete class nor a changeable asset.
    const Vantor::BaseScriptableObject& asset = data;
    EXPECT_EQ(asset.getField("level"), FieldValue(std::int32_t{1}));
    EXPECT_EQ(asset.getField("version"), FieldValue(std::int32_t{0}));
    EXPECT_EQ(asset.getField("firstLaunchTime"), FieldValue(std::int64_t{1'700'000'000'000}));
    EXPECT_EQ(asset.getField("sound"), FieldValue(true));
    EXPECT_TRUE(asset.hasField("disableAds"));
    // Names are matched with their case, so "Level" is not the field "level".
    EXPECT_FALSE(asset.hasField("Level"));

    data.setField("version", std::int32_t{101000});
    data.setField("initialPlayTime", std::int64_t{-4});
    data.setField("disableAds", true);
    EXPECT_EQ(data.version, 101000);
    EXPECT_EQ(data.initialPlayTime, -4);
    EXPECT_TRUE(data.disableAds);
}

TEST(DataAssetTest, NamedAccessRefusesUnknownNamesAndOtherTypes) {
    DataSO data;
    data.reset();
    struct Case {
        const char* field;
        FieldValue value;
        const char* message;
    };
    // The type must match exactly, with no widening or narrowing: an int64 of 2 is refused for
    // level although it would fit, and an int32 is refused for firstLaunchTime.
    const Case cases[] = {
        {"coins", std::int32_t{1}, "[BaseScriptableObject::setField] 'coins' is not a field of DataSO."},
        {"level", std::int64_t{2}, "[BaseScriptableObject::setField] field 'level' of DataSO takes int32, not int64."},
        {"firstLaunchTime", std::int32_t{2},
         "[BaseScriptableObject::setField] field 'firstLaunchTime' of DataSO takes int64, not int32."},
        {"sound", std::string("yes"),
         "[BaseScriptableObject::setField] field 'sound' of DataSO takes bool, not string."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        try {
            data.setField(c.field, c.value);
            ADD_FAILURE() << "accepted";
        } catch (const FieldAccessError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // After four refused writes the text is still that of a fresh reset, so a refused write
    // changes nothing.
    EXPECT_EQ(SaveFile::textOf(data), kResetText);
    EXPECT_THROW(data.getField("coins"), FieldAccessError);
}

TEST(DataAssetTest, StateAssetResetsItselfWhenTheHostUnloadsIt) {
    TempDir root;
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is loaded.
    std::ofstream(root.path() + "/state.json") << R"({"type":"CountingStateSO"})";
    host::AssetDatabase::setRoot(root.path());
    CountingStateSO::resets = 0;
    ASSERT_NE(host::AssetDatabase::load<CountingStateSO>("state.json"), nullptr);
    EXPECT_EQ(CountingStateSO::resets, 0);
    host::AssetDatabase::unloadAll();
    // The database must stop pointing at the temporary directory, which is gone after this test.
    host::AssetDatabase::setRoot("");
    EXPECT_EQ(CountingStateSO::resets, 1);
}

}  // namespace
}  // namespace persistence_tests
