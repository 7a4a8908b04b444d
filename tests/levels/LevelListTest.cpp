// The tools read the level list the game plays, entry by entry, and say what a broken entry does.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "AssetCopy.h"
#include "GameSession.h"
#include "LevelList.h"
#include "LogCapture.h"

namespace levels {
namespace {

// Reads the level list from the real assets and from altered copies, and checks it against games
// started on those assets. Two kinds of trouble are kept apart: an entry without a template goes
// into `problems` and the remaining levels stay usable, while an entry that can't be loaded sets
// `error` and leaves no levels at all. Lookup is tested on a list built by hand, so it doesn't
// depend on the shipped levels.
TEST(LevelList, EachEntryIsTheLevelTheGamePlaysAtItsNumber) {
    const LevelList list = readLevelList();
    ASSERT_TRUE(list.error.empty()) << list.error;
    EXPECT_TRUE(list.problems.empty());
    ASSERT_GE(list.levels.size(), 2u);
    for (std::size_t i = 0; i < list.levels.size(); ++i) {
        const LevelEntry& l = list.levels[i];
        EXPECT_EQ(l.number, int(i) + 1);
        EXPECT_EQ(l.name, std::filesystem::path(l.templatePath).stem().string());
        EXPECT_EQ(l.solutionPath, "solutions/" + l.name + ".txt");
        EXPECT_EQ(l.routePath, "solutions/routes/" + l.name + ".route");
        // A new session for each entry, started at that entry's number. The level is there to be
        // asked about only after the first step.
        GameSession game({.savedLevel = l.number});
        ASSERT_TRUE(game.ok()) << game.error();
        game.step();
        EXPECT_EQ(game.levelTemplate(), l.templatePath) << "saved level " << l.number;
        EXPECT_EQ(game.levelManager()->currentLevel()->assetPath(), l.levelAsset);
    }
}

TEST(LevelList, FindsALevelByNameNumberOrTemplate) {
    LevelList list;
    for (int n = 1; n <= 12; ++n) {
        // Padded to two digits, so the names run from level01 to level12.
        const std::string name = fmt::format("level{:02}", n);
        list.levels.push_back({.number = n, .name = name, .templatePath = "templates/levels/" + name + ".json"});
    }
    // A key of digits is read as a number, so "5" and "05" both find level 5. A name must match
    // exactly: "level5" lacks the zero and "Level05" differs in case, so neither finds anything.
    const struct {
        const char* key;
        int number;  // 0: none
    } cases[] = {
        {"level05", 5}, {"5", 5},       {"05", 5}, {"templates/levels/level05.json", 5},
        {"12", 12},     {"13", 0},      {"0", 0},  {"-1", 0},
        {"level5", 0},  {"Level05", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        const LevelEntry* found = list.find(c.key);
        EXPECT_EQ(found ? found->number : 0, c.number) << "'" << c.key << "'";
    }
}

TEST(LevelList, AnEntryWithoutItsTemplateIsNamedAndTheOthersStay) {
    AssetCopy assets;
    // The entry's own asset still loads; just the template it points to is absent. That is what
    // makes this a problem of one entry and not an error of the list.
    ASSERT_TRUE(assets.replace("levels/Level03.json", "level03.json", "nothere.json"));
    const LevelList list = readLevelList(assets.dir());
    ASSERT_TRUE(list.error.empty()) << list.error;
    ASSERT_EQ(list.problems.size(), 1u);
    EXPECT_EQ(list.problems[0], "entry 3 (levels/Level03.json) has no level template");
    ASSERT_EQ(list.levels.size(), readLevelList().levels.size() - 1);
    // With entry 3 left out, index 2 holds level 4. From here on number and index differ by two,
    // so a level must be looked up by its number and not by its position.
    EXPECT_EQ(list.levels[2].name, "level04");
    EXPECT_EQ(list.levels[2].number, 4) << "numbers stay those the game plays the levels at";
    EXPECT_EQ(list.find("3"), nullptr);
}

// One entry the scene cannot read leaves the game's whole list unset: it warns and plays nothing.
TEST(LevelList, AnUnreadableEntryEmptiesTheWholeList) {
    AssetCopy assets;
    ASSERT_TRUE(assets.replace("scenes/Main.json", "levels/Level03.json", "levels/Missing.json"));
    testing_support::LogCapture log;
    const LevelList list = readLevelList(assets.dir());
    EXPECT_TRUE(list.levels.empty());
    EXPECT_NE(list.error.find("the level list is empty"), std::string::npos) << list.error;
    // The field's index counts from 0, so `_levels[2]` is the third entry.
    EXPECT_NE(list.error.find("'_levels[2]': asset 'levels/Missing.json' could not be loaded"), std::string::npos)
        << list.error;

    GameSession game({.assetDir = assets.dir()});
    ASSERT_TRUE(game.ok()) << game.error();
    game.step(2);
    EXPECT_EQ(log.count(host::LogLevel::Warning, "[LevelManager::initialize] Level count is zero!"), 1);
    EXPECT_EQ(game.levelRoot(), nullptr);
    EXPECT_TRUE(game.loadedFrames().empty()) << "no \"LEVEL_LOADED\" without a level";
}

}  // namespace
}  // namespace levels
