// A table of broken content files: each must give its error line (naming the file, the object
// path and the field) and must not crash. Structural faults fail the scene load; bad values load
// with the field left unset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ContentFixtures.h"
#include "TempDir.h"
#include "host/scene/World.h"

using namespace host;

namespace {

// One row of the table, and the parameter of one test. cases() fills rows by position, so a new
// member goes at the end with a default, as check does, or the existing rows have to change.
struct BadCase {
    // Becomes the last part of the test's name, so googletest needs it unique within the table and
    // made of letters, digits and underscores.
    std::string name;
    // Written below the temporary root before the load. An empty list leaves the scene file itself
    // absent, which is the fault MissingFile wants.
    std::vector<std::pair<std::string, std::string>> files;  // path below the asset root, content
    bool loads;                                              // what loadScene("Bad") returns
    // Matched as substrings, each in exactly one error line, so a fault reported twice fails the
    // test just like one not reported. A fragment may leave out the file name or the tail of the
    // message.
    std::vector<std::string> errors;                         // each must be in an error-level line
    // Called only when loadScene returned true, and before the errors are counted. Null means
    // there is no state to look at.
    std::function<void(World&)> check = nullptr;             // the state after a load that went on
};

// The argument is spliced in as raw text, so it can be several entries with commas between them,
// or no valid entry. The spacing counts: the prefix is 15 bytes, the entry { "name": "A" } another
// 15 and the suffix 4, so in NulByteAfterTheText the NUL sits at byte offset 34, column 35.
std::string scene(const std::string& objects) { return "{ \"objects\": [ " + objects + " ] }"; }
// The fields text goes inside the braces of "fields", so callers pass bare members such as
// "count": 2.5. The Probe is the first component of the first object, hence the path
// objects[0].components[0].fields in DuplicateField's error.
std::string probeOn(const std::string& object, const std::string& fields) {
    return scene("{ \"name\": \"" + object + "\", \"components\": [ { \"type\": \"Probe\", \"fields\": { " + fields +
                 " } } ] }");
}
// Neither object has a component, so an override for a Probe on Inner finds none, and no object is
// called Nope. As an asset it is an ObjectTemplate, which a reference to TestSettings must refuse.
const char* kTemplate = R"({ "root": { "name": "T", "children": [ { "name": "Inner" } ] } })";

// Wraps one leaf in depth objects, so a depth of 2 gives N/N/Leaf. TooDeep passes 150, which makes
// 151 levels against the limit of 100.
std::string deeplyNested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "{ \"name\": \"N\", \"children\": [ ";
    s += "{ \"name\": \"Leaf\" }";
    // Closes as many arrays and objects as the first loop opened, so the text stays valid JSON and
    // the depth is its only fault.
    for (int i = 0; i < depth; ++i) s += " ] }";
    return scene(s);
}

// The name may also be a path such as "Managers/Dispatcher". The result is null when the object is
// missing, and some checks assert on that before they read a field.
Probe* probeOf(World& w, const char* name) {
    GameObject* go = w.find(name);
    return go ? go->getComponent<Probe>() : nullptr;
}

// The checks capture nothing and get the World as an argument, so the rows hold no state of a
// running test and can be built before any fixture exists.
std::vector<BadCase> cases() {
    // Expected positions are counted from the row's own text, so a change of spacing moves them.
    // In InvalidJson the third line has four spaces, then { "name": "A", and one more space, which
    // puts the unexpected } at column 20.
    return {
        {"MissingFile", {}, false, {"scenes/Bad.json: file not found"}},
        {"InvalidJson",
         {{"scenes/Bad.json", "{\n  \"objects\": [\n    { \"name\": \"A\", }\n  ]\n}"}},
         false,
         {"scenes/Bad.json: invalid JSON at line 3, column 20: syntax error"}},
        {"NotAnObject",
         {{"scenes/Bad.json", "[1]"}},
         false,
         {"scenes/Bad.json: expected a JSON object with \"objects\", got an array"}},
        {"NoObjects", {{"scenes/Bad.json", "{}"}}, false, {"scenes/Bad.json: a scene needs an \"objects\" array"}},
        {"EntryNotAnObject",
         {{"scenes/Bad.json", scene("5")}},
         false,
         {"scenes/Bad.json: objects[0]: expected an object entry, got a number"}},
        {"MissingName",
         {{"scenes/Bad.json", scene(R"({ "tag": "x" })")}},
         false,
         {"scenes/Bad.json: objects[0]: an object entry needs a \"name\" string"}},
        {"UnknownComponentType",
         {{"scenes/Bad.json",
           scene(R"({ "name": "A", "children": [ { "name": "B", "components": [ { "type": "Nope" } ] } ] })")}},
         false,
         {"scenes/Bad.json: object 'A/B': unknown component type 'Nope'"}},
        {"FieldsNotAnObject",
         {{"scenes/Bad.json", scene(R"({ "name": "A", "components": [ { "type": "Probe", "fields": [] } ] })")}},
         false,
         {"scenes/Bad.json: object 'A', component 'Probe': 'fields' must be an object, got an array"}},
        {"UnknownField",
         {{"scenes/Bad.json", probeOn("A", R"("nope": 1, "count": 2)")}},
         true,
         {"scenes/Bad.json: object 'A', component 'Probe', field 'nope': unknown field"},
         [](World& w) { EXPECT_EQ(probeOf(w, "A")->count, 2); }},
        {"WrongValueType",
         {{"scenes/Bad.json", scene(R"({ "name": "Managers", "children": [ { "name": "Dispatcher", "components": [
                     { "type": "Probe", "fields": { "speed": "fast", "count": 2 } } ] } ] })")}},
         true,
         {"scenes/Bad.json: object 'Managers/Dispatcher', component 'Probe', field 'speed': expected a number, got a "
          "string"},
         [](World& w) {
             Probe* p = probeOf(w, "Managers/Dispatcher");
             // The refused string leaves the member's initial 0.
             EXPECT_EQ(p->speed, 0.0f);
             // count stands after speed in the text, so 2 shows that the loader goes on past a bad
             // field.
             EXPECT_EQ(p->count, 2);
         }},
        {"IntegerOutOfRange",
         {{"scenes/Bad.json", probeOn("A", R"("count": 3000000000)")}},
         true,
         {"field 'count': 3000000000 is out of range (-2147483648..2147483647)"}},
        {"FractionForAnInteger",
         {{"scenes/Bad.json", probeOn("A", R"("count": 2.5)")}},
         true,
         {"field 'count': expected an integer, got 2.5"}},
        {"BadListElement",
         {{"scenes/Bad.json", probeOn("A", R"("numbers": [1, "two", 3])")}},
         true,
         {"object 'A', component 'Probe', field 'numbers[1]': expected an integer, got a string"},
         [](World& w) { EXPECT_TRUE(probeOf(w, "A")->numbers.empty()); }},  // the whole list is left unset
        {"BadStructMember",
         {{"scenes/Bad.json", probeOn("A", R"("patrol": { "speed": 3, "laps": true })")}},
         true,
         {"field 'patrol.laps': expected an integer, got a boolean"},
         [](World& w) { EXPECT_EQ(probeOf(w, "A")->patrol.speed, 1.0f); }},
        {"UnknownEnumValue",
         {{"scenes/Bad.json", probeOn("A", R"("mood": "Sleepy")")}},
         true,
         {"field 'mood': unknown enum value 'Sleepy' (one of: Calm, Alert, Angry)"}},
        {"BadColour",
         {{"scenes/Bad.json", probeOn("A", R"("colour": "#12345")")}},
         true,
         {"field 'colour': expected a colour"}},
        {"UnknownLayer",
         {{"scenes/Bad.json", scene(R"({ "name": "A", "layer": "Nope" })")}},
         true,
         {"scenes/Bad.json: object 'A', member 'layer': unknown layer 'Nope'"},
         [](World& w) { EXPECT_EQ(w.find("A")->layer(), 0); }},
        {"UnknownObjectMember",
         {{"scenes/Bad.json", scene(R"({ "name": "A", "positon": [1, 2, 3] })")}},
         true,
         {"scenes/Bad.json: object 'A': unknown member 'positon'"}},
        {"BadPosition",
         {{"scenes/Bad.json", scene(R"({ "name": "A", "position": [1, 2] })")}},
         true,
         {"object 'A', member 'position': expected an array of 3 numbers, got an array of 2"}},
        {"UnresolvedReference",
         {{"scenes/Bad.json", probeOn("A", R"("target": { "ref": "Nowhere/Else" })")}},
         true,
         {"object 'A', component 'Probe', field 'target': unresolved reference: no object at path 'Nowhere/Else' in "
          "scenes/Bad.json"}},
        {"ReferenceNotAnObject",
         {{"scenes/Bad.json", probeOn("A", R"("target": "A")")}},
         true,
         {"field 'target': expected an object reference {\"ref\": path} or null, got a string"}},
        {"ComponentReferenceOfTheWrongType",
         {{"scenes/Bad.json", scene(R"({ "name": "A", "components": [ { "type": "Marker" },
                     { "type": "Probe", "fields": { "peer": { "ref": "A", "component": "Marker" } } } ] })")}},
         true,
         {"field 'peer': reference of the wrong type: expected 'Probe', got 'Marker'"}},
        {"NoComponentOfTheFieldsType",
         {{"scenes/Bad.json", scene(R"({ "name": "M", "components": [ { "type": "Marker" } ] },
                    { "name": "A", "components": [ { "type": "Probe", "fields": { "peer": { "ref": "M" } } } ] })")}},
         true,
         {"field 'peer': object 'M' has no component 'Probe'"}},
        {"AssetReferenceOfTheWrongType",
         {{"scenes/Bad.json", probeOn("A", R"("settings": { "asset": "templates/T.json" })")},
          {"templates/T.json", kTemplate}},
         true,
         {"field 'settings': reference of the wrong type: expected 'TestSettings', got 'ObjectTemplate'"}},
        {"MissingAsset",
         {{"scenes/Bad.json", probeOn("A", R"("settings": { "asset": "data/Gone.json" })")}},
         true,
         {"data/Gone.json: file not found", "field 'settings': asset 'data/Gone.json' could not be loaded"}},
        {"UnknownDataAssetType",
         {{"scenes/Bad.json", probeOn("A", R"("settings": { "asset": "data/S.json" })")},
          {"data/S.json", R"({ "type": "Nope" })"}},
         true,
         {"data/S.json: unknown data asset type 'Nope'"}},
        {"DataAssetFieldErrors",
         {{"scenes/Bad.json", probeOn("A", R"("settings": { "asset": "data/S.json" })")},
          {"data/S.json", R"({ "type": "TestSettings", "fields": { "level": "x", "volume": 0.5 } })"}},
         true,
         {"data/S.json: field 'level': expected an integer, got a string"},
         [](World& w) {
             // The asset exists in spite of its bad level. A repeated key, by contrast, refuses
             // the whole file, as DuplicateKeyInADataAsset expects.
             TestSettings* s = probeOf(w, "A")->settings.get();
             // ASSERT_NE returns from this lambda alone; the test body still goes on to count the
             // errors.
             ASSERT_NE(s, nullptr);
             // 0.5 is exact in binary, so plain equality holds without a tolerance.
             EXPECT_EQ(s->volume, 0.5f);
         }},
        {"DataAssetReferringToASceneObject",
         {{"scenes/Bad.json", scene(R"({ "name": "A" })")},
          {"data/M.json", R"({ "type": "Mixed", "fields": { "patrol": { "target": { "ref": "A" } } } })"}},
         true,
         {"data/M.json: field 'patrol.target': 'A': a data asset cannot refer to scene objects"},
         [](World&) { EXPECT_NE(AssetDatabase::load<Mixed>("data/M.json"), nullptr); }},
        {"MissingTemplate",
         {{"scenes/Bad.json", scene(R"({ "template": "templates/Missing.json", "name": "G" })")}},
         false,
         {"scenes/Bad.json: object 'G': template 'templates/Missing.json' could not be loaded",
          "templates/Missing.json: file not found"}},
        {"BrokenTemplate",
         {{"scenes/Bad.json", scene(R"({ "template": "templates/T.json" })")}, {"templates/T.json", "{"}},
         false,
         {"templates/T.json: invalid JSON at line 1, column 2"}},
        {"NotATemplate",
         {{"scenes/Bad.json", scene(R"({ "template": "data/S.json", "name": "G" })")},
          {"data/S.json", R"({ "type": "TestSettings" })"}},
         false,
         {"data/S.json: asset of type 'TestSettings' where 'ObjectTemplate' was expected",
          "object 'G': template 'data/S.json' could not be loaded"}},
        {"TemplateCycle",
         {{"scenes/Bad.json", scene(R"({ "template": "templates/A.json", "name": "Top" })")},
          {"templates/A.json", R"({ "root": { "name": "A", "children": [ { "template": "templates/B.json" } ] } })"},
          {"templates/B.json", R"({ "root": { "name": "B", "children": [ { "template": "./templates/A.json" } ] } })"}},
         false,
         {"templates/B.json: object 'B/templates/A.json': template cycle: templates/A.json -> templates/B.json -> "
          "templates/A.json"}},
        {"TemplatePlacingItself",
         {{"scenes/Bad.json", scene(R"({ "template": "templates/Self.json" })")},
          {"templates/Self.json",
           R"({ "root": { "name": "S", "children": [ { "template": "templates/Self.json" } ] } })"}},
         false,
         {"template cycle: templates/Self.json -> templates/Self.json"}},
        {"OverrideOfAMissingObject",
         {{"scenes/Bad.json",
           scene(
               R"({ "template": "templates/T.json", "name": "G", "overrides": [ { "path": "Nope", "active": false } ] })")},
          {"templates/T.json", kTemplate}},
         true,
         {"scenes/Bad.json: object 'G': overrides[0]: no object at path 'Nope' in template 'templates/T.json'"}},
        {"OverrideOfAMissingComponent",
         {{"scenes/Bad.json", scene(R"({ "template": "templates/T.json", "name": "G",
                      "overrides": [ { "path": "Inner", "component": "Probe", "fields": { "count": 1 } } ] })")},
          {"templates/T.json", kTemplate}},
         true,
         {"scenes/Bad.json: object 'G/Inner': overrides[0]: the object has no component 'Probe'"}},
        {"TooDeep", {{"scenes/Bad.json", deeplyNested(150)}}, false, {"objects nested deeper than 100 levels"}},
        // The library would read up to the NUL byte and ignore the rest.
        {"NulByteAfterTheText",
         {{"scenes/Bad.json", scene(R"({ "name": "A" })") + std::string("\0 garbage", 9)}},
         false,
         {"scenes/Bad.json: invalid JSON at line 1, column 35 (byte offset 34): a NUL byte"}},
        {"NulByteInAString",
         {{"scenes/Bad.json", std::string("{ \"objects\": [ { \"name\": \"A\0B\" } ] }", 34)}},
         false,
         {"scenes/Bad.json: invalid JSON at line 1, column 28 (byte offset 27): a NUL byte"}},
        {"DuplicateKeyAtTheTop",
         {{"scenes/Bad.json", R"({ "objects": [], "objects": [ { "name": "A" } ] })"}},
         false,
         {"scenes/Bad.json: duplicate key 'objects' in the top-level object"}},
        {"DuplicateField",
         {{"scenes/Bad.json", probeOn("P", R"("count": 1, "speed": 2, "count": 3)")}},
         false,
         {"scenes/Bad.json: duplicate key 'count' in object 'objects[0].components[0].fields'"}},
        {"DuplicateObjectMember",
         {{"scenes/Bad.json",
           scene(R"({ "name": "A" }, { "name": "B", "children": [ { "name": "C", "name": "D" } ] })")}},
         false,
         {"scenes/Bad.json: duplicate key 'name' in object 'objects[1].children[0]'"}},
        {"DuplicateKeyInATemplate",
         {{"scenes/Bad.json", scene(R"({ "template": "templates/T.json" })")},
          {"templates/T.json", R"({ "root": { "name": "T", "tag": "A", "tag": "B" } })"}},
         false,
         {"templates/T.json: duplicate key 'tag' in object 'root'"}},
        {"DuplicateKeyInADataAsset",
         {{"scenes/Bad.json", probeOn("P", R"("settings": { "asset": "data/S.json" }, "count": 4)")},
          {"data/S.json", R"({ "type": "TestSettings", "fields": { "level": 1, "level": 2 } })"}},
         true,
         {"data/S.json: duplicate key 'level' in object 'fields'",
          "scenes/Bad.json: object 'P', component 'Probe', field 'settings': asset 'data/S.json' could not be loaded"},
         [](World& w) {
             Probe* p = probeOf(w, "P");
             ASSERT_NE(p, nullptr);
             // count comes after settings in the text, so an asset that could not be loaded does
             // not stop the fields behind it.
             EXPECT_EQ(p->count, 4);
             EXPECT_EQ(p->settings.get(), nullptr);
         }},
        {"SameKeyInTwoObjectsIsFine",
         {{"scenes/Bad.json", probeOn("P", R"("patrol": { "speed": 2 }, "speed": 3)")}},
         true,
         {},
         [](World& w) {
             Probe* p = probeOf(w, "P");
             ASSERT_NE(p, nullptr);
             // The initial values are 0 here and 1 for the patrol's speed, so 3 and 2 must come
             // from the text, each from its own object.
             EXPECT_EQ(p->speed, 3);
             EXPECT_EQ(p->patrol.speed, 2);
         }},
        // Quoted names and values reach the log escaped.
        {"ControlBytesInAQuotedName",
         {{"scenes/Bad.json", scene(R"({ "name": "A\u001b[2J", "components": [ { "type": "Probe\u0007\u009b" } ] })")}},
         false,
         {"scenes/Bad.json: object 'A\\x1b[2J': unknown component type 'Probe\\x07\\u009b'"}},
        {"ControlBytesInAQuotedValue",
         {{"scenes/Bad.json", probeOn("P", R"("mood": "Calm\r\nfake line")")}},
         true,
         {"field 'mood': unknown enum value 'Calm\\r\\nfake line'"}},
    };
}

// Swaps the shared content directory for a temporary one that each test fills itself. On the way
// out the members go first and ContentTest's destructor runs after them, so the world and the
// assets are torn down when the TempDir object is already gone.
class TempContentTest : public ContentTest {
protected:
    // ContentTest's constructor has already unloaded all assets and set its own root, so this call
    // has to come after it. Nothing is restored here, because the base destructor clears the root.
    TempContentTest() { AssetDatabase::setRoot(_dir); }
    void write(const std::string& path, const std::string& text) {
        // The path must be relative: joining an absolute one would drop _dir and write outside the
        // temporary directory.
        std::filesystem::path p = std::filesystem::path(_dir) / path;
        std::filesystem::create_directories(p.parent_path());
        // Binary mode keeps line ends as given, and streaming a std::string writes its full
        // length, NUL bytes included; the expected columns and offsets rest on both. The unnamed
        // stream closes at the end of the statement, so the text is on disk before a load reads
        // it.
        std::ofstream(p, std::ios::binary) << text;
    }
    // Must stay above _dir: members are initialised in the order of declaration, and _dir reads
    // its path from this one.
    TempDir _root;
    const std::string _dir = _root.path();
};

// The parameter is added here and not in TempContentTest, so that plain TEST_F tests can use the
// same temporary directory.
class BadContentTest : public TempContentTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContentTest, ReportsTheFaultWithoutCrashing) {
    const BadCase& c = GetParam();
    // With an empty _dir the files would land relative to the working directory, so stop before
    // the first write.
    ASSERT_FALSE(_dir.empty());
    // Templates and data assets are read while the scene loads, so they must all be in place
    // first.
    for (auto& [path, text] : c.files) write(path, text);
    bool loaded = world().loadScene("Bad");
    // An EXPECT, so that a wrong result still lets the error lines be compared below.
    EXPECT_EQ(loaded, c.loads) << log().dump();
    // Has to run before the errors are counted: in DataAssetReferringToASceneObject the scene
    // itself is fine, and the check's own load of data/M.json logs the expected line.
    if (loaded && c.check) c.check(world());
    for (auto& fragment : c.errors) EXPECT_EQ(errorsContaining(fragment), 1) << fragment << "\n" << log().dump();
    // Covers lines of every level. Where char is signed, UTF-8 bytes from 0x80 up are negative
    // (0xC3 is -61), and the ch >= 0 test keeps them from passing as control bytes. A raw line
    // break fails too, so a quoted value cannot start a line of its own.
    for (auto& line : log().lines())
        for (char ch : line.text)
            EXPECT_FALSE((ch >= 0 && ch < 0x20) || ch == 0x7f) << "a raw control byte: " << line.text;
    // Goes by the actual result, not by c.loads, so a load that fails unexpectedly is also checked
    // for leftovers.
    if (!loaded) {
        EXPECT_TRUE(world().allObjects().empty()) << "a failed load leaves no objects";
        // The fixture cleared the records at the start, so an entry here would come from a Probe
        // woken during this load.
        EXPECT_TRUE(awakeRecords().empty()) << "a failed load runs no creation hooks";
    }
}

// The lambda names each test after its row, as in
// Cases/BadContentTest.ReportsTheFaultWithoutCrashing/MissingFile, where the default would be a
// bare index.
INSTANTIATE_TEST_SUITE_P(Cases, BadContentTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

// A template that cannot be built gives no object at all, not half a tree, and runs no hook.
TEST_F(TempContentTest, FailedInstantiationLeavesNothingBehind) {
    // The root's Probe is valid and the fault sits in the child, so a build that made or woke
    // objects as it went would leave R and an awake record behind.
    write("templates/Broken.json", R"({ "root": { "name": "R", "components": [ { "type": "Probe" } ],
                                        "children": [ { "name": "C", "components": [ { "type": "Nope" } ] } ] } })");
    auto* tmpl = AssetDatabase::load<ObjectTemplate>("templates/Broken.json");
    // Loading succeeds: the unknown component type comes to light only when the template is
    // instantiated.
    ASSERT_NE(tmpl, nullptr);
    std::size_t before = world().allObjects().size();
    EXPECT_EQ(world().instantiate(*tmpl, Vec3(1, 0, 0), Quat::identity()), nullptr);
    // Lets a frame pass before the counts, so that work put off until then would show up in them.
    frames(1);
    // Compared with the earlier count and not with zero, so the test does not depend on the world
    // starting empty.
    EXPECT_EQ(world().allObjects().size(), before);
    EXPECT_TRUE(awakeRecords().empty());
    // The line names the template's file and the path inside it, R/C, since no scene file takes
    // part.
    EXPECT_EQ(errorsContaining("templates/Broken.json: object 'R/C': unknown component type 'Nope'"), 1)
        << log().dump();
}

}  // namespace
