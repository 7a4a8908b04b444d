// A level kept with a solution joins the game's level list: its LevelSO is written and one entry
// goes at the end of LevelManager._levels, the scene file otherwise byte for byte as it was; a
// level already listed is not listed twice, and what the writer cannot do cleanly it refuses
// without touching the list. Works on a copy of the scene and the LevelSO files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LevelList.h"
#include "LevelListWriter.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class LevelListAppend : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.file("scenes"));
        fs::copy_file(std::string(HATCHWAY_ASSET_DIR) + "/scenes/Main.json", scene);
        fs::copy(std::string(HATCHWAY_ASSET_DIR) + "/levels", dir.file("levels"));
        original = readAll(scene);
    }
    levels::ListAppend append(const std::string& templatePath) {
        error.clear();
        return levels::appendToLevelList(dir.path(), templatePath, error);
    }
    TempDir dir;
    const std::string scene = dir.file("scenes/Main.json");
    std::string original;
    std::string error;
};

TEST_F(LevelListAppend, ANewLevelIsAppendedOnceWithItsLevelSO) {
    ASSERT_EQ(append("templates/levels/level101.json"), levels::ListAppend::Appended) << error;
    // The scene gains the entry's lines after the last entry and nothing else.
    const std::string last = "\"asset\": \"levels/Level100.json\"\n              }";
    const std::size_t at = original.find(last);
    ASSERT_NE(at, std::string::npos);
    std::string expected = original;
    expected.insert(at + last.size(),
                    ",\n              {\n                \"asset\": \"levels/Level101.json\"\n              }");
    EXPECT_EQ(readAll(scene), expected);
    EXPECT_EQ(readAll(dir.file("levels/Level101.json")),
              "{ \"type\": \"LevelSO\", \"fields\": { \"levelPrefab\": { \"asset\": "
              "\"templates/levels/level101.json\" } } }\n");

    // Once listed, it is not appended again.
    EXPECT_EQ(append("templates/levels/level101.json"), levels::ListAppend::AlreadyListed) << error;
    EXPECT_EQ(readAll(scene), expected);
}

TEST_F(LevelListAppend, AShippedLevelIsAlreadyListed) {
    for (const char* t :
         {"templates/levels/level01.json", "templates/levels/level08.json", "templates/levels/level100.json"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(append(t), levels::ListAppend::AlreadyListed) << error;
    }
    EXPECT_EQ(readAll(scene), original);
}

TEST_F(LevelListAppend, AnExistingLevelSOOfTheTemplateIsReused) {
    const std::string so =
        "{ \"type\": \"LevelSO\", \"fields\": { \"levelPrefab\": { \"asset\": \"templates/levels/mine.json\" } } }\n";
    std::ofstream(dir.file("levels/Mine.json")) << so;
    ASSERT_EQ(append("templates/levels/mine.json"), levels::ListAppend::Appended) << error;
    EXPECT_EQ(readAll(dir.file("levels/Mine.json")), so);
    EXPECT_NE(readAll(scene).find("\"asset\": \"levels/Mine.json\""), std::string::npos);
}

struct Refusal {
    const char* name;
    void (*prepare)(const std::string& assets);
    const char* error;  // a part of the reason
};

const Refusal kRefusals[] = {
    {"ALevelSONamingAnotherTemplate",
     [](const std::string& assets) {
         std::ofstream(assets + "/levels/Level101.json")
             << "{ \"type\": \"LevelSO\", \"fields\": { \"levelPrefab\": { \"asset\": "
                "\"templates/levels/level05.json\" } } }\n";
     },
     "levels/Level101.json already exists for another level"},
    {"AHandFormattedScene",
     [](const std::string& assets) {
         std::string text = readAll(assets + "/scenes/Main.json");
         text.insert(text.find("\"_levels\": [") + 12, "  ");  // spaces a reformat would drop
         std::ofstream(assets + "/scenes/Main.json", std::ios::binary | std::ios::trunc) << text;
     },
     "not in its written format"},
    {"ASceneWithAKeyTwice",
     [](const std::string& assets) {
         std::string text = readAll(assets + "/scenes/Main.json");
         text.insert(text.find("\"_levels\": ["), "\"_levels\": [],\n            ");
         std::ofstream(assets + "/scenes/Main.json", std::ios::binary | std::ios::trunc) << text;
     },
     "scenes/Main.json"},
    {"NoScene", [](const std::string& assets) { fs::remove(assets + "/scenes/Main.json"); },
     "cannot read scenes/Main.json"},
};

TEST_F(LevelListAppend, RefusesWithoutTouchingTheList) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        fs::remove_all(dir.file("levels"));
        fs::copy(std::string(HATCHWAY_ASSET_DIR) + "/levels", dir.file("levels"));
        std::ofstream(scene, std::ios::binary | std::ios::trunc) << original;
        r.prepare(dir.path());
        const std::string before = fs::exists(scene) ? readAll(scene) : std::string();
        EXPECT_EQ(append("templates/levels/level101.json"), levels::ListAppend::Failed);
        EXPECT_NE(error.find(r.error), std::string::npos) << error;
        EXPECT_EQ(fs::exists(scene) ? readAll(scene) : std::string(), before);
    }
}

// The game reads the list the writer wrote: the new level is its last.
TEST_F(LevelListAppend, TheGameReadsTheAppendedLevelLast) {
    fs::copy(HATCHWAY_ASSET_DIR, dir.file("assets"), fs::copy_options::recursive);
    const std::string assets = dir.file("assets");
    fs::copy_file(assets + "/templates/levels/level05.json", assets + "/templates/levels/level101.json");
    std::string why;
    ASSERT_EQ(levels::appendToLevelList(assets, "templates/levels/level101.json", why), levels::ListAppend::Appended)
        << why;
    const levels::LevelList list = levels::readLevelList(assets);
    ASSERT_TRUE(list.error.empty()) << list.error;
    EXPECT_TRUE(list.problems.empty());
    ASSERT_FALSE(list.levels.empty());
    EXPECT_EQ(list.levels.back().name, "level101");
    EXPECT_EQ(list.levels.back().number, 101);
    EXPECT_EQ(list.levels.back().levelAsset, "levels/Level101.json");
}

}  // namespace
