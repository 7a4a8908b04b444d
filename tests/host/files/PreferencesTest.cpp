/*
 * Runs the Preferences store against real files in a temporary directory. Values go through set,
 * save and reload, hand-written file texts go through the parser, and changing the persistent data
 * path switches which store is seen. The fixture points Files at its own directory and collects
 * log lines, so a test can tell a rejected file, which logs a warning, from a missing one, which
 * logs nothing. The store is static and outlives a test, so the path has to be set before the
 * reload that starts a test.
 */
#include "host/files/Preferences.h"

#include "host/core/Log.h"
#include "host/files/Files.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using host::Files;
using host::Preferences;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // The path is set before the reload, so the reload looks in the fresh directory and drops what
    // an earlier test left in memory. The sink goes in before both, so a line logged by this first
    // load would also land in _log.
    void SetUp() override {
        _stderrWasOn = host::Log::stderrEnabled();
        host::Log::setStderr(false);
        _sink = host::Log::addSink([this](const host::LogLine& line) { _log.push_back(line); });
        Files::setPersistentDataPath(_dir.path());
        Preferences::reload();
    }
    void TearDown() override {
        Files::setPersistentDataPath("");
        // The sink's lambda holds this. Left registered, it would push later lines into the _log
        // of a destroyed fixture.
        host::Log::removeSink(_sink);
        host::Log::setStderr(_stderrWasOn);
    }

    // A failed ASSERT returns from this helper but not from the calling test. The reload is then
    // skipped and the test goes on with the old store.
    void writeFile(const std::string& content) {
        ASSERT_TRUE(Files::writeAtomic(Preferences::filePath(), content));
        Preferences::reload();
    }

    TempDir _dir;
    std::vector<host::LogLine> _log;
    int _sink = 0;
    bool _stderrWasOn = true;
};

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveSaveAndReloadButUnsavedOnesDoNot) {
    Preferences::setInt("level", 7);
    // The two ends of the int32 range must pass through the text form unharmed. One more than the
    // maximum, 2147483648, is refused in the corrupt cases below.
    Preferences::setInt("min", std::numeric_limits<std::int32_t>::min());
    Preferences::setInt("max", std::numeric_limits<std::int32_t>::max());
    Preferences::setInt("level", 8);  // overwrites
    ASSERT_TRUE(Preferences::save());
    // Set after the save, so it exists in memory alone. The reload has to drop it, and the lookup
    // then gives the caller's fallback of -3.
    Preferences::setInt("unsaved", 1);

    Preferences::reload();
    EXPECT_EQ(Preferences::getInt("level"), 8);
    EXPECT_EQ(Preferences::getInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Preferences::getInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(Preferences::hasKey("unsaved"));
    EXPECT_EQ(Preferences::getInt("unsaved", -3), -3);
}

TEST_F(PreferencesTest, DeletionsArePersistedBySave) {
    Preferences::setInt("a", 1);
    Preferences::setInt("b", 2);
    ASSERT_TRUE(Preferences::save());

    Preferences::deleteKey("a");
    // Deleting a key that does not exist is no error, and the save after it still succeeds.
    Preferences::deleteKey("never-there");
    ASSERT_TRUE(Preferences::save());
    Preferences::reload();
    EXPECT_FALSE(Preferences::hasKey("a"));
    EXPECT_EQ(Preferences::getInt("b"), 2);

    Preferences::deleteAll();
    // Saving an emptied store has to replace the old file, or the reload would bring b back.
    ASSERT_TRUE(Preferences::save());
    Preferences::reload();
    EXPECT_FALSE(Preferences::hasKey("b"));
}

TEST_F(PreferencesTest, KeysWithAnyBytesRoundTrip) {
    // The keys aim at the characters the file format uses itself: a tab parts key from value, a
    // line feed ends a record and a backslash starts an escape. The key with the NUL passes its
    // length, 3 + 1 + 6 = 10 bytes, because a plain C string would end at "nul".
    const std::string keys[] = {
        "",
        "TimeBasedAction_key_???ONE_TIMEMIN_LEVEL",
        "tab\there",
        "line\nbreak",
        "cr\rlf\n",
        "\\",
        "\\t",  // a backslash and a t, not a tab
        "\\x41",
        std::string("nul\0inside", 10),
        "\x01\x1f\x7f",
        "trailing space ",
        "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",  // UTF-8
        "\xff\xfe",                          // not UTF-8
        "=:{}\"' #",
    };
    // The values count up from 100 in array order, so two keys that became one in the file would
    // show up as a wrong value. The check below restarts at 100 and must walk the array in the
    // same order.
    std::int32_t value = 100;
    for (const auto& key : keys) Preferences::setInt(key, value++);
    ASSERT_TRUE(Preferences::save());

    Preferences::reload();
    value = 100;
    for (const auto& key : keys) {
        SCOPED_TRACE(testing::PrintToString(key));
        EXPECT_EQ(Preferences::getInt(key, -1), value++);
    }
    EXPECT_FALSE(Preferences::hasKey("nul"));  // the NUL byte is part of the key
    EXPECT_FALSE(Preferences::hasKey("tab"));
}

TEST_F(PreferencesTest, FileFormatIsStable) {
    // After C++ unescaping the second line is a, backslash, t, b, a real tab and -5, so its key is
    // "a<tab>b". The third line's key is k, the byte 1 and one backslash.
    const std::string text = "hatchway-preferences 1\na\\tb\t-5\nk\\x01\\\\\t0\nz\t7\n";
    writeFile(text);
    EXPECT_EQ(Preferences::getInt("a\tb"), -5);
    EXPECT_TRUE(Preferences::hasKey("k\x01\\"));
    EXPECT_EQ(Preferences::getInt("z"), 7);

    ASSERT_TRUE(Preferences::save());
    // Loading and saving must give back the same bytes, which pins the header, the escapes and the
    // order of the records.
    EXPECT_EQ(Files::readAll(Preferences::filePath()), text);
}

TEST_F(PreferencesTest, UnreadableFileLoadsAsEmptyStoreAndIsReplacedBySave) {
    const std::string header = "hatchway-preferences 1\n";
    // A file is taken whole or not at all. In the last case a valid record for k comes before the
    // garbage, and k must still be absent afterwards.
    const std::string corrupt[] = {
        "",
        "k\t1\n",                          // no header
        "hatchway-preferences 2\nk\t1\n",  // unknown version
        header + "k\t1",                   // cut off before the line feed
        header + "k 1\n",                  // no tab
        header + "k\t\n",                  // no value
        header + "k\tone\n",
        header + "k\t+1\n",
        header + "k\t1 \n",
        header + "k\t2147483648\n",  // out of int32 range
        header + "\\q\t1\n",         // unknown escape
        header + "\\x4\t1\n",        // short hex escape
        header + "\\xG0\t1\n",
        header + "\\\t1\n",       // lone backslash
        header + "a\x01\t1\n",    // raw control byte
        header + "k\t1\r\n",      // CR line ending
        header + "k\t1\nk\t2\n",  // repeated key
        header + "k\t1\n\xff\xfe garbage",
    };
    for (const auto& content : corrupt) {
        SCOPED_TRACE(testing::PrintToString(content));
        _log.clear();
        writeFile(content);
        // One warning for the whole load, not one for each bad line. The clear above removes the
        // lines of the previous round, which would spoil the count.
        ASSERT_EQ(_log.size(), 1u);
        EXPECT_EQ(_log[0].level, host::LogLevel::Warning);
        EXPECT_NE(_log[0].text.find(Preferences::filePath()), std::string::npos);
        EXPECT_FALSE(Preferences::hasKey("k"));
        EXPECT_EQ(Preferences::getInt("k", 42), 42);

        // A rejected file must not block later saves. The final reload shows that the new file is
        // readable again.
        Preferences::setInt("k", 5);
        ASSERT_TRUE(Preferences::save());
        Preferences::reload();
        EXPECT_EQ(Preferences::getInt("k"), 5);
    }
}

TEST_F(PreferencesTest, StoreBelongsToTheCurrentDataDirectory) {
    Preferences::setInt("where", 1);
    ASSERT_TRUE(Preferences::save());

    TempDir other;
    // No reload follows the change of path here or below: the store has to notice the new
    // directory by itself. The two directories keep their own value for the same key, 1 and 2.
    Files::setPersistentDataPath(other.file("nested/data"));  // does not exist yet
    EXPECT_FALSE(Preferences::hasKey("where"));
    EXPECT_TRUE(_log.empty());  // a missing file is the normal first start, not worth a line
    Preferences::setInt("where", 2);
    ASSERT_TRUE(Preferences::save());  // creates the directory

    Files::setPersistentDataPath(_dir.path());
    EXPECT_EQ(Preferences::getInt("where"), 1);
    Files::setPersistentDataPath(other.file("nested/data"));
    EXPECT_EQ(Preferences::getInt("where"), 2);
}
