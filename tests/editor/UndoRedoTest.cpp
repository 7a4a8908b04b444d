// Undo and redo over sequences of edits: after each sequence the level holds exactly what the
// edits still in force made, and undoing everything gives back the file as it was read.
#include <gtest/gtest.h>

#include <sstream>

#include "EditorSession.h"

namespace {

// A small level: arena, player, one egg, one guard and a gate.
const char* kLevel = R"({
  "root": {
    "name": "Level 50",
    "components": [ { "type": "Level" } ],
    "children": [
      { "template": "templates/levels/parts/arena_meadow.json" },
      { "template": "templates/player.json", "position": [0, 0, -8] },
      { "template": "templates/egg.json", "name": "Egg A", "position": [1, 0.45, 0] },
      { "template": "templates/guard.json", "name": "Guard A", "position": [3, 0, 0],
        "overrides": [ { "path": "Path/Point 0", "position": [0, 0, -2] }, { "path": "Path/Point 1", "position": [0, 0, 2] } ] },
      { "template": "templates/exit_gate.json", "position": [0, 0, 7],
        "overrides": [ { "component": "ExitGate", "fields": { "_targetEggCount": 1 } } ] }
    ]
  }
}
)";

struct Sequence {
    const char* name;
    const char* steps;  // words: egg cube wall (placed at x 0, z -4), pick-egg, drag, turn, del, undo, redo
    const char* parts;  // the part names afterwards, in order, after the arena and the player
    int gateEggs;       // the gate's egg count afterwards
    bool canUndo, canRedo;
};

std::string partNames(const editor::LevelDocument& doc) {
    std::string out;
    for (int i = 2; i < doc.partCount(); ++i) out += (out.empty() ? "" : ",") + doc.nameOf(i);
    return out;
}

int gateEggs(const editor::LevelDocument& doc) {
    for (int i = 0; i < doc.partCount(); ++i)
        if (doc.kindOf(i) == editor::PartKind::Gate)
            return doc.part(i)["overrides"][0]["fields"]["_targetEggCount"].get<int>();
    return -1;
}

void runSteps(editor::EditorSession& s, const std::string& steps) {
    std::istringstream words(steps);
    std::string w;
    while (words >> w) {
        if (w == "egg" || w == "cube" || w == "wall") {
            s.setTool(w == "egg" ? editor::Tool::Egg : w == "cube" ? editor::Tool::Cube : editor::Tool::Wall);
            s.press({0, 0, -4});
            s.release();
            s.setTool(editor::Tool::Select);
        } else if (w == "pick-egg") {
            s.press({1.1f, 0, 0.1f});  // beside Egg A
        } else if (w == "drag") {
            // Three frames of one drag: one undo step.
            s.drag({2, 0, 1});
            s.drag({-2, 0, 3});
            s.drag({-4, 0, 5});
            s.release();
        } else if (w == "turn") {
            s.turnSelected(90);
        } else if (w == "del") {
            s.deleteSelected();
        } else if (w == "undo") {
            s.undo();
        } else if (w == "redo") {
            s.redo();
        } else {
            FAIL() << "unknown step " << w;
        }
    }
}

class UndoRedo : public testing::TestWithParam<Sequence> {};

TEST_P(UndoRedo, LeavesWhatTheEditsInForceMade) {
    editor::EditorSession s;
    editor::LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.loadText(kLevel, error)) << error;
    s.openDocument(std::move(doc), "/nonexistent/level50.json");
    const std::string original = s.document().text();
    runSteps(s, GetParam().steps);
    EXPECT_EQ(partNames(s.document()), GetParam().parts);
    EXPECT_EQ(gateEggs(s.document()), GetParam().gateEggs);
    EXPECT_EQ(s.history().canUndo(), GetParam().canUndo);
    EXPECT_EQ(s.history().canRedo(), GetParam().canRedo);
    // Undoing everything gives back the level as it was read, byte for byte.
    while (s.undo()) {
    }
    EXPECT_EQ(s.document().text(), original);
    EXPECT_FALSE(s.modified());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, UndoRedo,
    testing::Values(
        Sequence{"Nothing", "", "Egg A,Guard A,gate", 1, false, false},
        Sequence{"AddEggCountsItAtTheGate", "egg", "Egg A,Guard A,gate,Egg 1", 2, true, false},
        Sequence{"UndoTakesTheEggAndItsCountBack", "egg undo", "Egg A,Guard A,gate", 1, false, true},
        Sequence{"RedoPutsItBack", "egg undo redo", "Egg A,Guard A,gate,Egg 1", 2, true, false},
        Sequence{"TwoAddsUndoneInReverse", "egg cube undo", "Egg A,Guard A,gate,Egg 1", 2, true, true},
        Sequence{"ANewEditDropsTheUndone", "egg cube undo undo wall", "Egg A,Guard A,gate,Wall 1", 1, true, false},
        Sequence{"DeleteAndUndo", "pick-egg del", "Guard A,gate", 1, true, false},
        Sequence{"DeleteUndoneComesBackInPlace", "pick-egg del undo", "Egg A,Guard A,gate", 1, false, true},
        Sequence{"UndoPastTheStartDoesNothing", "egg undo undo undo", "Egg A,Guard A,gate", 1, false, true},
        Sequence{"RedoPastTheEndDoesNothing", "egg undo redo redo redo", "Egg A,Guard A,gate,Egg 1", 2, true, false},
        Sequence{"ADragIsOneStep", "pick-egg drag turn undo undo redo", "Egg A,Guard A,gate", 1, true, true}),
    [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

TEST(UndoRedo, ADragEndsWhereThePointerWentAndUndoesInOneStep) {
    editor::EditorSession s;
    editor::LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.loadText(kLevel, error)) << error;
    s.openDocument(std::move(doc), "/nonexistent/level50.json");
    runSteps(s, "pick-egg drag");
    // The egg keeps its height and the offset from where it was picked.
    EXPECT_EQ(s.document().part(2)["position"], editor::Json::parse("[-4.1, 0.45, 4.9]"));
    s.undo();
    EXPECT_EQ(s.document().part(2)["position"], editor::Json::parse("[1, 0.45, 0]"));
}

TEST(UndoRedo, AGuardsWayPointIsDraggedWhenTheGuardIsSelected) {
    editor::EditorSession s;
    editor::LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.loadText(kLevel, error)) << error;
    s.openDocument(std::move(doc), "/nonexistent/level50.json");
    s.press({3, 0, 0});  // the guard
    s.release();
    ASSERT_EQ(s.selected(), 3);
    s.press({3, 0, 2});  // its way point 1
    s.drag({4, 0, 4});
    s.release();
    EXPECT_EQ(s.document().wayPointOf(3, 1)->x, 1.0f);
    EXPECT_EQ(s.document().wayPointOf(3, 1)->z, 4.0f);
    EXPECT_EQ(s.document().positionOf(3).x, 3.0f);  // the guard stays
    s.undo();
    EXPECT_EQ(s.document().wayPointOf(3, 1)->z, 2.0f);
}

TEST(UndoRedo, SavingMarksTheDocumentUnmodifiedUntilTheNextEditOrUndo) {
    editor::EditorSession s;
    editor::LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.loadText(kLevel, error)) << error;
    s.openDocument(std::move(doc), "/nonexistent/level50.json");
    runSteps(s, "egg");
    s.history().markSaved();
    EXPECT_FALSE(s.modified());
    s.undo();
    EXPECT_TRUE(s.modified());
    s.redo();
    EXPECT_FALSE(s.modified());
    runSteps(s, "undo cube");  // the saved state can no longer be reached
    EXPECT_TRUE(s.modified());
    s.undo();
    EXPECT_TRUE(s.modified());
}

}  // namespace
