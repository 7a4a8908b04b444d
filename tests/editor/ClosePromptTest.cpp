// Closing the editor with unsaved edits asks first: the prompt's answers (by key and by its
// buttons), the quit key, a close during a play test, and no prompt when nothing changed. Runs the
// program (`hatchway --edit` headless, driven by an input script). Whether the editor closed shows
// in what it did not do afterwards: every script places another egg and saves after the close.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "EditorView.h"
#include "LevelDocument.h"
#include "RunCommand.h"
#include "TempDir.h"

namespace {

const char* kLevel = R"({
  "root": {
    "name": "Level 50",
    "components": [ { "type": "Level" } ],
    "children": [
      { "template": "templates/levels/parts/arena_meadow.json" },
      { "template": "templates/player.json", "position": [0, 0, -8] },
      { "template": "templates/egg.json", "name": "Egg A", "position": [0, 0.45, -5] },
      { "template": "templates/exit_gate.json", "position": [0, 0, 7],
        "overrides": [ { "component": "ExitGate", "fields": { "_targetEggCount": 1 } } ] }
    ]
  }
}
)";

// The headless screen (540 x 960) as the editor's top-down camera shows the field: straight
// down from 30 units with a vertical view of 45 degrees, +z up the screen.
std::string pixel(float x, float z) {
    const float perUnit = 480.0f / (30.0f * std::tan(22.5f * float(M_PI) / 180.0f));
    return std::to_string(int(std::lround(270 + x * perUnit))) + " " +
           std::to_string(int(std::lround(480 + z * perUnit)));
}

// The centre of a prompt button, as a script's position (origin bottom-left).
std::string button(host::Rect editor::ClosePromptLayout::*which) {
    const host::Rect r = editor::closePromptLayout(540, 960).*which;
    return std::to_string(int(r.x + r.w / 2)) + " " + std::to_string(int(960 - (r.y + r.h / 2)));
}

// Places an egg with the egg tool at frame `frame` (the tool at frame - 2).
std::string egg(int frame, float x) {
    return "frame " + std::to_string(frame - 2) + " key 2\nframe " + std::to_string(frame) + " pointer " +
           pixel(x, -2) + "\n";
}
std::string save(int frame) {
    return "frame " + std::to_string(frame) + " key down Left Ctrl\nframe " + std::to_string(frame + 1) +
           " key s\nframe " + std::to_string(frame + 2) + " key up Left Ctrl\n";
}

struct Case {
    const char* name;
    std::string script;
    int eggs;  // in the file afterwards (the level has one)
};

class ClosePrompt : public testing::TestWithParam<Case> {};

TEST_P(ClosePrompt, AnswersAsAsked) {
    TempDir dir;
    const std::string level = dir.file("level50.json");
    std::ofstream(level) << kLevel;
    const std::string script = dir.file("close.txt");
    std::ofstream(script) << GetParam().script;
    const testing_support::RunResult run =
        testing_support::runCommand(std::string(HATCHWAY_BINARY) + " --headless --edit " + level + " --input " +
                                        script + " --frames 200 --data-dir " + dir.path(),
                                    true);
    ASSERT_EQ(run.status, 0) << run.output;
    editor::LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.load(level, error)) << error;
    int eggs = 0;
    for (int i = 0; i < doc.partCount(); ++i) eggs += doc.kindOf(i) == editor::PartKind::Egg;
    EXPECT_EQ(eggs, GetParam().eggs) << run.output;
}

// After the close: another egg and a save, which only an editor still open does.
const std::string kAfter = egg(150, 3) + save(160);

INSTANTIATE_TEST_SUITE_P(
    Answers, ClosePrompt,
    testing::Values(
        Case{"NothingChangedClosesAtOnce", "frame 5 close\n" + kAfter, 1},
        Case{"AnEditUndoneLeavesNothingToSave",
             egg(4, -2) + "frame 8 key down Left Ctrl\nframe 9 key z\nframe 10 key up Left Ctrl\nframe 14 close\n" +
                 kAfter,
             1},
        Case{"SaveByKeySavesAndCloses", egg(4, -2) + "frame 8 close\nframe 12 key s\n" + kAfter, 2},
        Case{"ReturnIsSave", egg(4, -2) + "frame 8 close\nframe 12 key Return\n" + kAfter, 2},
        Case{"DiscardByKeyClosesWithoutSaving", egg(4, -2) + "frame 8 close\nframe 12 key d\n" + kAfter, 1},
        Case{"CancelByKeyGoesBackToEditing", egg(4, -2) + "frame 8 close\nframe 12 key Escape\n" + kAfter, 3},
        // A click beside the buttons places no egg, and a second close changes nothing.
        Case{"TheEditorWaitsForAnAnswer",
             egg(4, -2) + "frame 8 close\nframe 12 pointer " + pixel(-4, 0) +
                 "\nframe 16 close\nframe 20 key Escape\n" + kAfter,
             3},
        Case{"SaveButton",
             egg(4, -2) + "frame 8 close\nframe 12 pointer " + button(&editor::ClosePromptLayout::save) + "\n" + kAfter,
             2},
        Case{"DiscardButton",
             egg(4, -2) + "frame 8 close\nframe 12 pointer " + button(&editor::ClosePromptLayout::discard) + "\n" +
                 kAfter,
             1},
        Case{"CancelButton",
             egg(4, -2) + "frame 8 close\nframe 12 pointer " + button(&editor::ClosePromptLayout::cancel) + "\n" +
                 kAfter,
             3},
        Case{"AfterCancelASavedLevelClosesAtOnce",
             egg(4, -2) + "frame 8 close\nframe 12 key c\n" + save(20) + "frame 30 close\n" + kAfter, 2},
        Case{"TheQuitKeyAsksToo",
             egg(4, -2) + "frame 8 key down Left Ctrl\nframe 9 key q\nframe 10 key up Left Ctrl\nframe 14 key s\n" +
                 kAfter,
             2},
        Case{"ACloseDuringAPlayTestAsksInTheEditor",
             egg(4, -2) + "frame 8 key F5\nframe 20 close\nframe 30 key s\n" + kAfter, 2}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
