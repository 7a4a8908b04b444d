/*
 * These tests pin the JSON text form of described fields in both directions: writeFieldsJson turns
 * an object into compact text, and applyFieldsJson stores such text into an existing object.
 * Applying answers in two parts. The returned bool is false when the text as a whole cannot be
 * used, and nothing is stored then; a single refused member leaves the bool true and is named in
 * the error string. The cases therefore check the bool, the error and the object's values
 * together. Object references are written as scene paths and asset references as file paths, so
 * both need the fixture's world and content files.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

#include "ContentFixtures.h"
#include "host/content/FieldsJson.h"
#include "host/core/TypeRegistry.h"
#include "host/scene/World.h"

using namespace host;

namespace {

using FieldsJsonTest = ContentTest;

TEST_F(FieldsJsonTest, WritesCompactTextWithBaseFieldsFirst) {
    SaveData d;
    const char* expected = R"({"level":1,"version":0,"sound":true})";
    EXPECT_EQ(writeFieldsJson(d), expected);
    // The type can also come from a registry entry found by its registered name; the text must not
    // depend on which way it was given.
    EXPECT_EQ(writeFieldsJson(*TypeRegistry::instance().find("SaveData"), &d), expected);
}

TEST_F(FieldsJsonTest, WritesEveryKindInItsShortestForm) {
    // q is not set below, yet it appears in the text as the identity 0,0,0,1: fields are written
    // whether or not they were changed.
    Mixed m;
    m.flag = true;
    m.count = -3;
    // This is 2^53 + 1, the first integer a double cannot hold; passing through one would write
    // ...992.
    m.big = 9007199254740993;
    // Widened to a double this float is about 0.100000001490116; the text is the shortest that
    // still reads back as the same float, so 0.1.
    m.ratio = 0.1f;
    m.text = "a\"b\\\n\x01\xc3\xa9";
    m.v2 = {1.5f, -2};
    m.v3 = {0, 1e-7f, 3e38f};
    m.colour = {1, 0.5f, 0, 1};
    // Enums are written as their number, here 5, and not by name.
    m.mood = Mood::Angry;
    m.numbers = {1, 2};
    m.patrol = {2.25f, 3, {}};
    m.patrols = {{1, 1, {}}};
    m.settings = AssetDatabase::load<TestSettings>("data/Settings.json");
    EXPECT_EQ(writeFieldsJson(m),
              R"({"flag":true,"count":-3,"big":9007199254740993,"ratio":0.1,"text":"a\"b\\\n\u0001)"
              "\xc3\xa9"
              R"(","v2":[1.5,-2],"v3":[0,1e-07,3e+38],"q":[0,0,0,1],"colour":[1,0.5,0,1],"mood":5,)"
              R"("numbers":[1,2],"patrol":{"speed":2.25,"laps":3,"target":null},)"
              R"("patrols":[{"speed":1,"laps":1,"target":null}],"settings":{"asset":"data/Settings.json"}})");
}

// Uses values at the edges of their types, where a writer that drops digits or a reader that
// rounds would show.
TEST_F(FieldsJsonTest, ReadsBackWhatItWrites) {
    Mixed m;
    m.flag = true;
    m.count = INT32_MIN;
    m.big = INT64_MIN;
    m.ratio = FLT_MAX;
    m.text = "line\nquote\"tab\t\xe2\x82\xac";
    // Negative zero compares equal to zero, so the sign is checked separately with signbit further
    // down.
    m.v2 = {-0.0f, FLT_MIN};
    // 1e-45f rounds to the smallest subnormal float, and 1/3 needs all the digits a float can
    // carry.
    m.v3 = {1.0f / 3, 1e-45f, -123456.789f};
    m.q = Quat::euler(10, 20, 30);
    m.colour = {0.2f, 0.4f, 0.6f, 0.8f};
    m.mood = Mood::Alert;
    m.numbers = {INT32_MAX, 0, -1};
    m.patrol = {0.7f, 9, {}};
    for (float f : {0.1f, 16777216.0f, 3.4028235e38f, 1.17549435e-38f, 7.006492e-45f}) m.patrols.push_back({f, 1, {}});
    m.settings = AssetDatabase::load<TestSettings>("data/Settings.json");
    std::string text = writeFieldsJson(m);

    Mixed n;
    std::string error;
    ASSERT_TRUE(applyFieldsJson(n, text, error)) << error;
    EXPECT_EQ(error, "");
    // Equal texts cover all fields at once; the checks after it compare the values themselves,
    // since two different values written alike would pass here.
    EXPECT_EQ(writeFieldsJson(n), text);
    EXPECT_EQ(n.big, INT64_MIN);
    EXPECT_EQ(std::memcmp(&n.ratio, &m.ratio, sizeof(float)), 0);
    EXPECT_TRUE(std::signbit(n.v2.x));
    EXPECT_EQ(n.q, m.q);
    EXPECT_EQ(n.settings.get(), m.settings.get());
    ASSERT_EQ(n.patrols.size(), m.patrols.size());
    for (std::size_t i = 0; i < m.patrols.size(); ++i) EXPECT_EQ(n.patrols[i].speed, m.patrols[i].speed) << i;
}

TEST_F(FieldsJsonTest, AppliesInPlaceIgnoringUnknownMembersAndKeepingMissingOnes) {
    SaveData d;
    d.version = 4;
    // Starts non-empty to show that a successful call clears the error instead of appending to it.
    std::string error = "stale";
    ASSERT_TRUE(applyFieldsJson(d, R"({"level":5,"future":[1,{"x":2}],"sound":false})", error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(d.level, 5);
    EXPECT_EQ(d.version, 4);
    EXPECT_FALSE(d.sound);
}

TEST_F(FieldsJsonTest, RejectsWronglyTypedMembersWholeAndAppliesTheRest) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Numbers sit just past a limit: 2147483648 is INT32_MAX + 1, 9223372036854775808 is INT64_MAX
    // + 1, and 1e39 fits a double but not a float. In the lists one entry is good and one is bad,
    // and the good one must not be kept either. The error gives the path to the bad part, as in
    // patrols[1].laps, and the last case shows two errors joined by a semicolon.
    const Case cases[] = {
        {R"({"count":"x","flag":true})", "field 'count': expected an integer, got a string"},
        {R"({"count":2147483648,"flag":true})", "field 'count': 2147483648 is out of range (-2147483648..2147483647)"},
        {R"({"big":9223372036854775808,"flag":true})", "field 'big': 9223372036854775808 is out of range"},
        {R"({"ratio":1e39,"flag":true})", "field 'ratio': 1e+39 is out of the range of a float"},
        {R"({"mood":3,"flag":true})", "field 'mood': 3 is not a value of the enum (one of: Calm, Alert, Angry)"},
        {R"({"numbers":[4,"five"],"flag":true})", "field 'numbers[1]': expected an integer, got a string"},
        {R"({"patrols":[{"speed":2},{"laps":0.5}],"flag":true})",
         "field 'patrols[1].laps': expected an integer, got 0.5"},
        {R"({"v3":[1,2],"flag":true})", "field 'v3': expected an array of 3 numbers, got an array of 2"},
        {R"({"settings":{"asset":"data/Nope.json"},"flag":true})",
         "field 'settings': asset 'data/Nope.json' could not be loaded"},
        {R"({"settings":{"asset":"templates/Guard.json"},"flag":true})",
         "field 'settings': reference of the wrong type: expected 'TestSettings', got 'ObjectTemplate'"},
        {R"({"flag":1,"count":"x"})",
         "field 'flag': expected true or false, got a number; field 'count': expected an integer"},
    };
    for (const Case& c : cases) {
        Mixed m;
        // These values differ from those in the texts, so storing even part of a refused field
        // changes the written form: a kept 4 in numbers would replace the 7.
        m.count = 7;
        m.big = 8;
        m.ratio = 9;
        m.mood = Mood::Alert;
        m.numbers = {7};
        m.patrols = {{3, 3, {}}};
        m.v3 = {1, 1, 1};
        std::string before = writeFieldsJson(m);
        std::string error;
        EXPECT_TRUE(applyFieldsJson(m, c.json, error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
        // Whether flag should be set is read from the case's own text. The last case gives it the
        // number 1, so there it must stay false.
        bool flagApplied = std::string_view(c.json).find("\"flag\":true") != std::string_view::npos;
        EXPECT_EQ(m.flag, flagApplied) << c.json;
        // Puts back the one field that was allowed to change, so that the comparison with the
        // earlier text covers all the others.
        m.flag = false;
        EXPECT_EQ(writeFieldsJson(m), before) << "a rejected field keeps its value: " << c.json;
    }
}

TEST_F(FieldsJsonTest, TextThatIsNotAnObjectChangesNothing) {
    struct Case {
        // A std::string because two cases contain a NUL byte, at which a plain C string would end;
        // they pass their length explicitly.
        std::string json;
        const char* error;
    };
    // Columns count bytes from 1: {"level": is 9 bytes, so the text that ends there fails at
    // column 10. In the third case a complete object comes before the stray brace, and its level
    // of 2 must still not be stored: the whole text is parsed before any field is touched.
    const Case cases[] = {
        {"", "invalid JSON at line 1, column 1"},
        {R"({"level":)", "invalid JSON at line 1, column 10"},
        {"{\"level\":2}\n}", "invalid JSON at line 2, column 1"},
        {"{\"level\":2,\"x\":\"\xff\"}",
         "invalid JSON at line 1, column 17: syntax error while parsing value - invalid string: ill-formed UTF-8"},
        {R"({"level":1e400})", "invalid JSON: number overflow"},
        {"[1]", "expected a JSON object, got an array"},
        {"null", "expected a JSON object, got null"},
        // Not an end of the text: the bytes after a NUL would otherwise be ignored.
        {std::string("{\"level\":37}\0 garbage", 21), "invalid JSON at line 1, column 13 (byte offset 12): a NUL byte"},
        {std::string("{\"level\":\0 37}", 12), "invalid JSON at line 1, column 10 (byte offset 9): a NUL byte"},
    };
    for (const Case& c : cases) {
        SaveData d;
        d.level = 3;
        std::string error;
        EXPECT_FALSE(applyFieldsJson(d, c.json, error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
        EXPECT_EQ(d.level, 3);
        // The parser quotes what it last read: escaped, like every message that quotes input.
        for (char ch : error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << c.json << " -> " << error;
    }
}

// Save texts are written by the game itself; of a key given twice the last one counts, as ever,
// rather than the whole save being refused (content files refuse it).
TEST_F(FieldsJsonTest, ASaveTextKeepsTheLastOfADuplicateKey) {
    SaveData d;
    std::string error;
    ASSERT_TRUE(applyFieldsJson(d, R"({"level":2,"level":5})", error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(d.level, 5);
}

TEST_F(FieldsJsonTest, SurvivesHostileNesting) {
    Mixed m;
    m.numbers = {1};
    std::string error;
    // Far deeper than the parser's limit, so it must be refused while parsing instead of using up
    // the stack.
    std::string deep = "{\"numbers\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(applyFieldsJson(m, deep, error));
    // {"numbers": takes 11 columns and its brace is level 1. The 511th bracket reaches level 512,
    // and the next one, at column 11 + 512 = 523, is one too deep.
    EXPECT_EQ(error, "invalid JSON at line 1, column 523: nested deeper than 512 levels");

    // Both parts stay under the limit: 1 + 500 levels, then 2 + 400 after the first has closed.
    // The text parses, and the fields refuse the values by type.
    std::string nested = "{\"numbers\":" + std::string(500, '[') + std::string(500, ']') +
                         ",\"patrol\":{\"target\":" + std::string(400, '[') + std::string(400, ']') + "}}";
    EXPECT_TRUE(applyFieldsJson(m, nested, error));
    EXPECT_NE(error.find("field 'numbers[0]': expected an integer, got an array"), std::string::npos) << error;
    EXPECT_NE(error.find("field 'patrol.target': expected an object reference"), std::string::npos) << error;
    EXPECT_EQ(m.numbers, std::vector<int>{1});
}

TEST_F(FieldsJsonTest, InvalidUtf8InAStringIsWrittenAsReplacementCharacters) {
    Mixed m;
    m.text = "ok\xff\xc3(\xed\xa0\x80!";  // stray byte, truncated sequence, encoded surrogate
    std::string text = writeFieldsJson(m);
    // There are five replacements: one for the stray byte, one for the cut-off sequence, whose
    // following parenthesis is kept, and one for each of the surrogate's three bytes.
    EXPECT_NE(text.find(R"("text":"ok\ufffd\ufffd(\ufffd\ufffd\ufffd!")"), std::string::npos) << text;
    Mixed n;
    std::string error;
    ASSERT_TRUE(applyFieldsJson(n, text, error)) << error;
    // Reading back yields the replacement character itself, bytes EF BF BD. The original bytes are
    // lost, but the text stays readable.
    EXPECT_EQ(n.text, "ok\xef\xbf\xbd\xef\xbf\xbd(\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd!");
}

TEST_F(FieldsJsonTest, SceneReferencesRoundTripThroughPaths) {
    GameObject* root = make("Root");
    GameObject* child = make("Child", &root->transform());
    Probe* target = child->addComponent<Probe>();
    Probe* p = root->addComponent<Probe>();
    p->target = root;
    p->peer = target;
    p->anchor = &child->transform();
    // The null entry must keep its place in the list, so the copy is expected to have two entries.
    p->waypoints = {&child->transform(), nullptr};
    std::string text = writeFieldsJson(*p);
    // An object is named by its path from the scene root; a component reference adds the type, as
    // the path alone would not say which component is meant.
    EXPECT_NE(text.find(R"("target":{"ref":"Root"},"peer":{"ref":"Root/Child","component":"Probe"},)"
                        R"("anchor":{"ref":"Root/Child","component":"Transform"})"),
              std::string::npos)
        << text;

    // The copy sits on an unrelated object, which shows that the paths are resolved from the scene
    // and not relative to the holder.
    Probe* copy = make("Other")->addComponent<Probe>();
    std::string error;
    ASSERT_TRUE(applyFieldsJson(*copy, text, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(copy->target.get(), root);
    EXPECT_EQ(copy->peer.get(), target);
    EXPECT_EQ(copy->anchor.get(), &child->transform());
    ASSERT_EQ(copy->waypoints.size(), 2u);
    EXPECT_EQ(copy->waypoints[0].get(), &child->transform());
    EXPECT_EQ(copy->waypoints[1].get(), nullptr);
}

}  // namespace
