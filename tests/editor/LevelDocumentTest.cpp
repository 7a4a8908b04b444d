// The level document: shipped levels load and save byte for byte, edits survive a save and a
// load, and members the editor does not know are kept where they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LevelDocument.h"
#include "LevelEdits.h"
#include "TempDir.h"

namespace {

// Binary mode keeps line endings from being translated, which the byte-for-byte comparisons below
// rely on. A path that cannot be opened gives an empty string, not an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> shippedLevels() {
    std::vector<std::string> out;
    // The iterator does not descend into subfolders, so files under templates/levels/parts are not
    // taken for levels.
    for (const auto& e : std::filesystem::directory_iterator(std::string(HATCHWAY_ASSET_DIR) + "/templates/levels"))
        if (e.path().extension() == ".json") out.push_back(e.path().string());
    // Directory order is unspecified; sorting makes each run visit the levels in the same order.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(LevelDocument, EveryShippedLevelSavesUnchangedByteForByte) {
    const std::vector<std::string> levels = shippedLevels();
    // Without a minimum, an empty folder would let the loop below pass with nothing checked.
    ASSERT_GE(levels.size(), 12u);
    TempDir dir;
    for (const std::string& path : levels) {
        SCOPED_TRACE(path);
        editor::LevelDocument doc;
        std::string error;
        ASSERT_TRUE(doc.load(path, error)) << error;
        // The same output file is used for each level, so a save must fully replace what the
        // previous one wrote, even when the new text is shorter.
        const std::string out = dir.file("saved.json");
        ASSERT_TRUE(doc.save(out, error)) << error;
        EXPECT_EQ(readAll(out), readAll(path));
    }
}

TEST(LevelDocument, AnEggAddedAndSavedIsThereAfterLoading) {
    TempDir dir;
    editor::LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.load(std::string(HATCHWAY_ASSET_DIR) + "/templates/levels/level03.json", error)) << error;
    const int before = doc.partCount();
    editor::UndoStack undo;
    // The height passed in is 0, yet the egg is expected at 0.45 further down: addPart supplies
    // the height and takes only x and z from the point. 2.25 and -1.5 are exact as floats, so they
    // are written without rounding digits.
    ASSERT_TRUE(undo.run(doc, editor::addPart(doc, editor::PartKind::Egg, {2.25f, 0, -1.5f})));
    ASSERT_TRUE(doc.save(dir.file("level03.json"), error)) << error;

    editor::LevelDocument again;
    ASSERT_TRUE(again.load(dir.file("level03.json"), error)) << error;
    ASSERT_EQ(again.partCount(), before + 1);
    const int egg = again.findPart("Egg 1");  // level 3 names its eggs "Egg A", "Egg B"
    ASSERT_GE(egg, 0);
    EXPECT_EQ(again.kindOf(egg), editor::PartKind::Egg);
    EXPECT_EQ(again.part(egg)["template"], "templates/egg.json");
    EXPECT_EQ(again.part(egg)["position"], editor::Json::parse("[2.25, 0.45, -1.5]"));
    // Everything else is as it was: only the new egg's line was added.
    std::string original = readAll(std::string(HATCHWAY_ASSET_DIR) + "/templates/levels/level03.json");
    std::string saved = readAll(dir.file("level03.json"));
    // The line starts with its six spaces of indentation, so erasing it takes those out too and
    // leaves only the separator before it to remove.
    const std::string eggLine =
        R"(      { "template": "templates/egg.json", "name": "Egg 1", "position": [2.25, 0.45, -1.5] })";
    const std::size_t at = saved.find(eggLine);
    ASSERT_NE(at, std::string::npos) << saved;
    saved.erase(at, eggLine.size());
    const std::size_t comma = saved.rfind(",", at);
    saved.erase(comma, at - comma);  // the comma and line break put before the new last element
    EXPECT_EQ(saved, original);
}

TEST(LevelDocument, MembersTheEditorDoesNotKnowSurviveEditsAndSaves) {
    // This text has to be in the writer's own layout already, since it is compared with doc.text()
    // both before any edit and after the undos.
    const std::string text = R"({
  "editorNote": { "by": "a designer", "tags": ["draft", 3] },
  "root": {
    "name": "Level 99",
    "future": true,
    "components": [ { "type": "Level", "fields": { "_unknownTuning": 1.5 } } ],
    "children": [
      { "template": "templates/egg.json", "name": "Egg A", "position": [1, 0.45, 2], "glow": "#FFAA00" },
      { "template": "templates/mystery.json", "name": "Thing", "weird": [ [1, 2], { "x": null } ] }
    ]
  }
}
)";
    editor::LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.loadText(text, error)) << error;
    EXPECT_EQ(doc.text(), text);
    // A template without a kind of its own becomes Other, and such a part can still be turned, as
    // the rotatePart call below shows.
    EXPECT_EQ(doc.kindOf(1), editor::PartKind::Other);

    editor::UndoStack undo;
    ASSERT_TRUE(undo.run(doc, editor::movePart(doc, 0, {3, 0.45f, -2})));
    ASSERT_TRUE(undo.run(doc, editor::rotatePart(doc, 1, 90)));
    const editor::Json& egg = doc.part(0);
    EXPECT_EQ(egg["glow"], "#FFAA00");
    // A moved member keeps its place among the others.
    std::vector<std::string> keys;
    for (auto it = egg.begin(); it != egg.end(); ++it) keys.push_back(it.key());
    // Sorted keys would put "glow" first, and removing and adding "position" again would put it
    // last. Either would reorder lines in a saved file, so the value has to be replaced where it
    // stands.
    EXPECT_EQ(keys, (std::vector<std::string>{"template", "name", "position", "glow"}));
    EXPECT_EQ(doc.part(1)["weird"], editor::Json::parse(R"([[1, 2], { "x": null }])"));
    EXPECT_EQ(doc.tree()["editorNote"]["by"], "a designer");
    EXPECT_EQ(doc.tree()["root"]["components"][0]["fields"]["_unknownTuning"], 1.5);
    EXPECT_EQ(doc.tree()["root"]["future"], true);

    // One undo for each run, newest first. "Thing" had no rotation before the turn, so undoing
    // must take out what the turn added; a leftover zero rotation would make the text differ.
    ASSERT_TRUE(undo.undo(doc));
    ASSERT_TRUE(undo.undo(doc));
    EXPECT_EQ(doc.text(), text);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct BadFile {
    const char* name;
    const char* text;
};

class LevelDocumentRefuses : public testing::TestWithParam<BadFile> {};

TEST_P(LevelDocumentRefuses, WithAReasonAndKeepsWhatItHad) {
    // The document starts with content, so a load that replaced part of it before failing would
    // show up in the text comparison.
    editor::LevelDocument doc = editor::LevelDocument::blank("Level 01");
    const std::string before = doc.text();
    std::string error;
    EXPECT_FALSE(doc.loadText(GetParam().text, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(doc.text(), before);
}

// The cases fail at different depths: broken syntax, a missing root, a member of the wrong type,
// and a repeated key. Many JSON parsers accept the last one and keep a single value, which would
// lose the other on saving.
INSTANTIATE_TEST_SUITE_P(Files, LevelDocumentRefuses,
                         testing::Values(BadFile{"NotJson", "{ \"root\": "}, BadFile{"NoRoot", "{ \"objects\": [] }"},
                                         BadFile{"ChildrenNotAList", "{ \"root\": { \"children\": 3 } }"},
                                         BadFile{"DuplicateKey", "{ \"root\": { \"name\": \"a\", \"name\": \"b\" } }"}),
                         [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(LevelJson, LongValuesBreakOneMemberPerLineAndShortOnesStayOnOneLine) {
    editor::Json v = editor::Json::parse(R"({"a": [1, 2.5, -0.008], "b": {}, "c": [], "s": "q\"uote"})");
    EXPECT_EQ(editor::writeLevelJson(v), "{ \"a\": [1, 2.5, -0.008], \"b\": {}, \"c\": [], \"s\": \"q\\\"uote\" }\n");
    editor::Json long_ = editor::Json::object();
    long_["list"] = editor::Json::array();
    // The values 0 to 39000 take 187 digits and 78 characters of separators, about 265 in all,
    // which the checks below expect to be too long for one line.
    for (int i = 0; i < 40; ++i) long_["list"].push_back(i * 1000);
    const std::string out = editor::writeLevelJson(long_);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(out.rfind("{\n  \"list\": [\n    0,\n    1000,\n", 0), 0u) << out;
    // Here end - start is a line's length without its line break.
    for (std::size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, editor::kLineWidth);
    // Written text reads back to the same tree and writes the same text again.
    EXPECT_EQ(editor::writeLevelJson(editor::parseLevelJson(out).value), out);
}

}  // namespace
