// A level made in the editor by scripted input, as a designer would make it: the gate, an egg and
// a guard whose way points are dragged, saved, play-tested and kept as the solution, which the
// level tools then prove. Runs the program (`hatchway --edit`) on a copy of the assets.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LevelDocument.h"
#include "RunCommand.h"
#include "SolutionPlay.h"
#include "LevelList.h"
#include "TempDir.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The headless screen (540 x 960) as the editor's top-down camera shows the field: straight
// down from 30 units with a vertical view of 45 degrees, +z up the screen.
std::string pixel(float x, float z) {
    const float perUnit = 480.0f / (30.0f * std::tan(22.5f * float(M_PI) / 180.0f));
    return std::to_string(int(std::lround(270 + x * perUnit))) + " " +
           std::to_string(int(std::lround(480 + z * perUnit)));
}

class EditorPlayTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(HATCHWAY_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
        // Level 1 is made anew in the editor: its file and solution are gone.
        std::filesystem::remove(level);
        std::filesystem::remove(solution);
    }
    TempDir dir;
    const std::string assets = dir.file("assets");
    const std::string level = assets + "/templates/levels/level01.json";
    const std::string solution = assets + "/solutions/level01.txt";
};

// Makes a level as a designer would: the gate, an egg, a guard whose end points are dragged, a
// cube placed and undone, save, a play test walking to the gate, and keep as solution (F6).
void writeMakingScript(const std::string& script) {
    std::ofstream(script) << "frame 2 key 5\n"                           // the gate tool
                          << "frame 4 pointer " << pixel(0, 6) << "\n"   // the gate
                          << "frame 6 key 2\n"                           // the egg tool
                          << "frame 8 pointer " << pixel(0, -2) << "\n"  // the egg
                          << "frame 10 key 4\n"                          // the guard tool
                          << "frame 12 pointer " << pixel(5, 3) << "\n"  // the guard
                          << "frame 14 key 0\n"                          // select
                          << "frame 16-20 pointer drag " << pixel(5, 1) << " " << pixel(5, 1.5f) << "\n"
                          << "frame 22-26 pointer drag " << pixel(5, 5) << " " << pixel(5, 4.5f) << "\n"
                          << "frame 28 key 3\n"  // a cube ...
                          << "frame 30 pointer " << pixel(-3, 0) << "\n"
                          << "frame 32 key down Left Ctrl\nframe 33 key z\n"  // ... undone
                          << "frame 35 key s\nframe 37 key up Left Ctrl\n"    // save
                          << "frame 40 key F5\n"                              // play test
                          << "frame 45-500 joystick 0 1\n"
                          << "frame 600 key F6\n";  // keep as solution
}

TEST_F(EditorPlayTest, ALevelMadeByScriptedInputIsKeptWithASolutionThatVerifies) {
    const std::string script = dir.file("make.txt");
    writeMakingScript(script);
    const testing_support::RunResult run =
        testing_support::runCommand(std::string(HATCHWAY_BINARY) + " --headless --edit " + level + " --assets " +
                                        assets + " --input " + script + " --frames 620 --data-dir " + dir.path(),
                                    true);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("kept as solutions/level01.txt; level01: completed in"), std::string::npos) << run.output;

    editor::LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.load(level, error)) << error;
    EXPECT_EQ(doc.nameOf(0), "arena");
    EXPECT_EQ(doc.tree()["root"]["name"], "Level 01");
    const int gate = doc.findPart("Gate 1"), egg = doc.findPart("Egg 1"), guard = doc.findPart("Guard 1");
    ASSERT_GE(gate, 0);
    ASSERT_GE(egg, 0);
    ASSERT_GE(guard, 0);
    EXPECT_EQ(doc.findPart("Cube 1"), -1);
    EXPECT_EQ(doc.part(gate)["overrides"][0]["fields"]["_targetEggCount"], 1);
    EXPECT_NEAR(doc.wayPointOf(guard, 0)->z, -1.5f, 0.05f);
    EXPECT_NEAR(doc.wayPointOf(guard, 2)->z, 1.5f, 0.05f);
    EXPECT_EQ(readAll(solution).rfind("# Recorded in the level editor's play test.\n", 0), 0u);

    // The tools prove it, through the library and through `hatchway-levels verify`.
    const levels::LevelList list = levels::readLevelList(assets);
    const levels::LevelEntry* entry = list.find("level01");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(levels::playSolution(*entry, {.assetDir = assets}).completed);
    const testing_support::RunResult verify =
        testing_support::runCommand(std::string(HATCHWAY_LEVELS_BINARY) + " verify level01 --assets " + assets, true);
    EXPECT_EQ(verify.status, 0) << verify.output;
    EXPECT_NE(verify.output.find("level01: completed in"), std::string::npos) << verify.output;
}

TEST_F(EditorPlayTest, ANewLevelKeptWithItsSolutionJoinsTheLevelList) {
    // Level 1 stays as shipped here, so the whole list is sound.
    std::filesystem::copy_file(std::string(HATCHWAY_ASSET_DIR) + "/templates/levels/level01.json", level);
    std::filesystem::copy_file(std::string(HATCHWAY_ASSET_DIR) + "/solutions/level01.txt", solution);
    const std::string made = assets + "/templates/levels/level101.json";
    const std::string script = dir.file("make.txt");
    writeMakingScript(script);
    const std::string sceneBefore = readAll(assets + "/scenes/Main.json");
    const testing_support::RunResult run =
        testing_support::runCommand(std::string(HATCHWAY_BINARY) + " --headless --edit " + made + " --assets " +
                                        assets + " --input " + script + " --frames 620 --data-dir " + dir.path(),
                                    true);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("kept as solutions/level101.txt; added to the level list as levels/Level101.json; "
                              "level101: completed in"),
              std::string::npos)
        << run.output;
    // The list file gained the one entry, the LevelSO names the template, and the tools prove it.
    const std::string sceneAfter = readAll(assets + "/scenes/Main.json");
    EXPECT_EQ(sceneAfter.size(), sceneBefore.size() + std::string(",\n              {\n                \"asset\": "
                                                                  "\"levels/Level101.json\"\n              }")
                                                          .size());
    const levels::LevelList list = levels::readLevelList(assets);
    const levels::LevelEntry* entry = list.find("level101");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->number, 101);
    const testing_support::RunResult verify =
        testing_support::runCommand(std::string(HATCHWAY_LEVELS_BINARY) + " verify level101 --assets " + assets, true);
    EXPECT_EQ(verify.status, 0) << verify.output;
}

TEST_F(EditorPlayTest, KeepingWithoutACompletedPlayTestWritesNoSolution) {
    const std::string script = dir.file("keep.txt");
    std::ofstream(script) << "frame 2 key F5\nframe 20 key F5\nframe 30 key F6\n";  // stopped early
    const testing_support::RunResult run =
        testing_support::runCommand(std::string(HATCHWAY_BINARY) + " --headless --edit " + level + " --assets " +
                                        assets + " --input " + script + " --frames 40 --data-dir " + dir.path(),
                                    true);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(solution));
    EXPECT_FALSE(std::filesystem::exists(level));  // nothing was saved either
}

}  // namespace
