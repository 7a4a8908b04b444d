// Adding and removing a guard's way points: the patrol the edits leave (a table of sequences), the
// fewest a patrol may keep, undo and redo back to the file as it was read, and a saved level whose
// guard the game then walks along exactly the points the editor shows.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "EditorSession.h"
#include "GameSession.h"
#include "RunCommand.h"
#include "TempDir.h"
#include "game/Guard.h"

namespace {

// A guard at (3, 0, 0) overriding two of its template's three points (the third stays at the
// template's (3, 0, 0)), with a speed override the edits must keep.
const char* kLevel = R"({
  "root": {
    "name": "Level 50",
    "components": [ { "type": "Level" } ],
    "children": [
      { "template": "templates/levels/parts/arena_meadow.json" },
      { "template": "templates/player.json", "position": [0, 0, -8] },
      { "template": "templates/guard.json", "name": "Guard A", "position": [3, 0, 0],
        "overrides": [
          { "path": "Path/Point 0", "position": [0, 0, -2] },
          { "path": "Path/Point 1", "position": [0, 0, 2] },
          { "path": "Guard", "component": "Guard", "fields": { "_moveSpeed": 2.5 } } ] },
      { "template": "templates/exit_gate.json", "position": [0, 0, 7],
        "overrides": [ { "component": "ExitGate", "fields": { "_targetEggCount": 1 } } ] },
      { "template": "templates/egg.json", "name": "Egg A", "position": [-3, 0.45, 0] }
    ]
  }
}
)";
constexpr int kGuard = 2;

void openLevel(editor::EditorSession& s) {
    editor::LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.loadText(kLevel, error)) << error;
    s.openDocument(std::move(doc), "/nonexistent/level50.json");
    s.select(kGuard);
}

// The patrol as "x z; x z; ..." relative to the guard.
std::string patrol(const editor::LevelDocument& doc) {
    std::ostringstream out;
    for (host::Vec3 p : doc.wayPointsOf(kGuard)) out << (out.tellp() > 0 ? "; " : "") << p.x << " " << p.z;
    return out.str();
}

struct Sequence {
    const char* name;
    // Words: "pick K" selects way point K, "add" inserts after it midway to the next, "add X Z"
    // at the floor point (world x, z), "remove", "undo", "redo".
    const char* steps;
    const char* patrol;  // afterwards
    int selected;        // the selected way point afterwards
};

void runSteps(editor::EditorSession& s, const std::string& steps) {
    std::istringstream words(steps);
    std::string w;
    while (words >> w) {
        if (w == "pick") {
            int k = 0;
            words >> k;
            s.selectWayPoint(k);
        } else if (w == "add") {
            float x = 0, z = 0;
            if (words >> x >> z) {
                s.insertWayPoint(host::Vec3{x, 0, z});
            } else {
                words.clear();
                s.insertWayPoint();
            }
        } else if (w == "remove") {
            s.removeWayPoint();
        } else if (w == "undo") {
            s.undo();
        } else if (w == "redo") {
            s.redo();
        } else {
            FAIL() << "unknown step " << w;
        }
    }
}

class WayPointEdits : public testing::TestWithParam<Sequence> {};

TEST_P(WayPointEdits, LeaveThePatrolAndUndoToTheFileAsRead) {
    editor::EditorSession s;
    openLevel(s);
    const std::string original = s.document().text();
    runSteps(s, GetParam().steps);
    EXPECT_EQ(patrol(s.document()), GetParam().patrol);
    EXPECT_EQ(s.selectedWayPoint(), GetParam().selected);
    while (s.undo()) {
    }
    EXPECT_EQ(s.document().text(), original);
    EXPECT_FALSE(s.modified());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, WayPointEdits,
    testing::Values(Sequence{"TheTemplatesThirdPointCounts", "", "0 -2; 0 2; 3 0", -1},
                    Sequence{"AddMidwayToTheNext", "pick 0 add", "0 -2; 0 0; 0 2; 3 0", 1},
                    Sequence{"AddAtTheFloorPoint", "pick 1 add 5 4", "0 -2; 0 2; 2 4; 3 0", 2},
                    Sequence{"AddAfterTheLastGoesOnBeyondIt", "pick 2 add", "0 -2; 0 2; 3 0; 4.5 -1", 3},
                    Sequence{"AddWithNoneSelectedFollowsTheLast", "add", "0 -2; 0 2; 3 0; 4.5 -1", 3},
                    Sequence{"AddsInARowExtendThePatrolInOrder", "pick 0 add 3 -1 add 3 1", "0 -2; 0 -1; 0 1; 0 2; 3 0",
                             2},
                    Sequence{"RemoveSelectsThePointBefore", "pick 1 remove", "0 -2; 3 0", 0},
                    Sequence{"RemoveStopsAtTwo", "pick 2 remove remove", "0 -2; 0 2", 1},
                    Sequence{"RemoveNeedsASelectedPoint", "remove", "0 -2; 0 2; 3 0", -1},
                    Sequence{"UndoTakesAnAddBack", "pick 0 add undo", "0 -2; 0 2; 3 0", 1},
                    Sequence{"RedoPutsItBack", "pick 0 add undo redo", "0 -2; 0 0; 0 2; 3 0", 1},
                    Sequence{"UndoARemoveOfTheOwnPath", "pick 0 add remove undo", "0 -2; 0 0; 0 2; 3 0", 0},
                    Sequence{"AddThenRemoveTheOriginal", "pick 0 add pick 0 remove", "0 0; 0 2; 3 0", 0}),
    [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

TEST(WayPointEdits, TheOwnPathIsWrittenAsAChildTheGuardIsPointedAt) {
    editor::EditorSession s;
    openLevel(s);
    s.selectWayPoint(1);
    ASSERT_TRUE(s.insertWayPoint(host::Vec3{5, 0, 4}));
    const editor::Json& guard = s.document().part(kGuard);
    // The template's point overrides are gone; the speed override keeps its place and gains the path.
    EXPECT_EQ(guard["overrides"], editor::Json::parse(R"([ { "path": "Guard", "component": "Guard",
        "fields": { "_moveSpeed": 2.5, "_pathParent": { "ref": "Guard A/Patrol" } } } ])"));
    EXPECT_EQ(guard["children"], editor::Json::parse(R"([ { "name": "Patrol", "children": [
        { "name": "Point 0", "position": [0, 0, -2] }, { "name": "Point 1", "position": [0, 0, 2] },
        { "name": "Point 2", "position": [2, 0, 4] }, { "name": "Point 3", "position": [3, 0, 0] } ] } ])"));
    // Dragging a point of the own path moves it there.
    s.press({6, 0, 0.1f});  // way point 3, at (3, 0) from the guard
    EXPECT_EQ(s.selectedWayPoint(), 3);
    s.drag({6, 0, 6});
    s.release();
    EXPECT_EQ(patrol(s.document()), "0 -2; 0 2; 2 4; 3 6");
}

TEST(WayPointEdits, ASavedPatrolIsLoadedAndWalkedByTheGame) {
    TempDir dir;
    const std::string file = dir.file("level50.json");
    editor::EditorSession s;
    editor::LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.loadText(kLevel, error)) << error;
    s.openDocument(std::move(doc), file);
    s.select(kGuard);
    s.selectWayPoint(0);
    ASSERT_TRUE(s.insertWayPoint(host::Vec3{-1, 0, -2}));
    s.selectWayPoint(3);
    ASSERT_TRUE(s.removeWayPoint());
    ASSERT_TRUE(s.save(error)) << error;
    EXPECT_FALSE(s.modified());

    // Loaded again: the same patrol, and the file saves as it is.
    editor::EditorSession again;
    ASSERT_TRUE(again.open(file, error)) << error;
    EXPECT_EQ(patrol(again.document()), "0 -2; -4 -2; 0 2");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(again.document().text(), bytes.str());

    // The game's guard walks that path: it starts on point 0 and heads for point 1.
    levels::GameSession game({.levelFile = file});
    ASSERT_TRUE(game.ok()) << game.error();
    ASSERT_TRUE(game.stepUntil([&] { return game.loadedFrame() >= 0; }, 120));
    host::GameObject* object = game.findInLevel("Guard");
    ASSERT_NE(object, nullptr);
    Guard* guard = object->getComponent<Guard>();
    ASSERT_NE(guard, nullptr);
    ASSERT_EQ(guard->pathCount(), 3);
    ASSERT_NE(guard->pathParent(), nullptr);
    EXPECT_EQ(guard->pathParent()->gameObject().name(), "Patrol");
    const host::Vec3 start = object->transform().position();
    EXPECT_NEAR(start.x, 3.0f, 0.05f);
    EXPECT_NEAR(start.z, -2.0f, 0.05f);
    game.step(60);
    const host::Vec3 later = object->transform().position();
    EXPECT_LT(later.x, 2.0f);  // walking towards (-1, -2) at 2.5 units a second
    EXPECT_NEAR(later.z, -2.0f, 0.1f);
}

// The headless screen (540 x 960) as the editor's top-down camera shows the field (+z up).
std::string pixel(float x, float z) {
    const float perUnit = 480.0f / (30.0f * std::tan(22.5f * float(M_PI) / 180.0f));
    return std::to_string(int(std::lround(270 + x * perUnit))) + " " +
           std::to_string(int(std::lround(480 + z * perUnit)));
}

// In the editor: a click selects a way point, = adds one after it, Shift+click adds one where
// the pointer is, Delete removes the selected way point and leaves the guard.
TEST(WayPointEdits, TheEditorsKeysAndClicksAddAndRemoveWayPoints) {
    TempDir dir;
    const std::string level = dir.file("level50.json");
    std::ofstream(level) << kLevel;
    const std::string script = dir.file("points.txt");
    std::ofstream(script) << "frame 4 pointer " << pixel(3, 0) << "\n"  // the guard
                          << "frame 8 pointer " << pixel(3, 2) << "\n"  // its way point 1
                          << "frame 12 key =\n"                         // (1.5, 1), midway to point 2
                          << "frame 16 key down Left Shift\nframe 17 pointer " << pixel(-1, 4)
                          << "\nframe 19 key up Left Shift\n"             // (-4, 4) after it
                          << "frame 22 pointer " << pixel(3, -2) << "\n"  // way point 0 ...
                          << "frame 24 key Delete\n"                      // ... removed
                          << "frame 28 key down Left Ctrl\nframe 29 key s\nframe 30 key up Left Ctrl\n";
    const testing_support::RunResult run =
        testing_support::runCommand(std::string(HATCHWAY_BINARY) + " --headless --edit " + level + " --input " +
                                        script + " --frames 40 --data-dir " + dir.path(),
                                    true);
    ASSERT_EQ(run.status, 0) << run.output;
    editor::LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.load(level, error)) << error;
    ASSERT_EQ(doc.kindOf(kGuard), editor::PartKind::Guard);
    ASSERT_GE(doc.ownPathIndex(kGuard), 0);
    const std::vector<host::Vec3> points = doc.wayPointsOf(kGuard);
    const host::Vec3 expected[] = {{0, 0, 2}, {1.5f, 0, 1}, {-4, 0, 4}, {3, 0, 0}};
    ASSERT_EQ(points.size(), std::size(expected)) << patrol(doc);
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_NEAR(points[k].x, expected[k].x, 0.05f) << k;
        EXPECT_NEAR(points[k].z, expected[k].z, 0.05f) << k;
    }
}

}  // namespace
