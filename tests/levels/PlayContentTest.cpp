// The game playing content it was not built with: another asset directory (--assets), one level
// template on its own (--level), and each level's result in the log of every run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AssetCopy.h"
#include "GameSession.h"
#include "LogCapture.h"
#include "RunCommand.h"

namespace levels {
namespace {

using testing_support::RunResult;

const std::string kLevel03 = std::string(HATCHWAY_ASSET_DIR) + "/templates/levels/level03.json";

RunResult runGame(const std::string& arguments) {
    return testing_support::runCommand(std::string("\"") + HATCHWAY_BINARY + "\" --headless " + arguments, true);
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Played on its own, a level is the whole list: its solution plays, next plays it again with the
// number counted on in memory, and nothing is saved. A template outside the asset directory is
// read from its file; its parts and its solution come from the asset directory all the same. A
// level's LevelSO file names its template.
TEST(PlayContent, ALevelOnItsOwnPlaysAgainAndSavesNothing) {
    TempDir outside;
    const std::string copy = outside.file("level03.json");
    std::filesystem::copy_file(kLevel03, copy);
    const struct {
        const char* name;
        std::string file;
        std::string asset;  // the template's asset path in the game
    } cases[] = {
        {"inside the asset directory", kLevel03, "templates/levels/level03.json"},
        {"outside it", copy, std::filesystem::weakly_canonical(copy).generic_string()},
        {"named by its LevelSO", std::string(HATCHWAY_ASSET_DIR) + "/levels/Level03.json",
         "templates/levels/level03.json"},
    };
    for (const auto& c : cases) {
        testing_support::LogCapture log;
        GameSession game({.savedLevel = 7, .autoplay = true, .levelFile = c.file});
        ASSERT_TRUE(game.ok()) << c.name << ": " << game.error();
        game.step();
        EXPECT_EQ(game.levelManager()->levelCount(), 1u) << c.name;
        EXPECT_EQ(game.levelTemplate(), c.asset) << c.name;
        ASSERT_TRUE(game.stepUntil([&] { return game.loadedFrames().size() == 2 || game.failed() > 0; }, 60 * 15))
            << c.name << "\n"
            << log.dump();
        EXPECT_EQ(game.completed(), 1) << c.name;
        EXPECT_EQ(log.count("Level 7: completed"), 1) << c.name;
        EXPECT_EQ(game.levelTemplate(), c.asset) << c.name;
        EXPECT_EQ(game.level(), 8) << c.name;
        EXPECT_NE(game.savedLevelOnDisk(), 8) << c.name;
        EXPECT_EQ(log.errors(), 0) << log.dump();
    }
}

TEST(PlayContent, EveryRunLogsTheLevelsResult) {
    TempDir dir;
    // From the level's first frame (the program's second): east to the guard's lane, then up it.
    std::ofstream(dir.file("walk.txt")) << "frame 2-76 joystick 1 0\nframe 77-600 joystick 0 1\n";
    const RunResult r = runGame("--frames 400 --level " + kLevel03 + " --input " + dir.file("walk.txt") +
                                " --data-dir " + dir.file("data") + " --log-file " + dir.file("log.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(readText(dir.file("log.txt")).find("Level 1: failed"), std::string::npos) << r.output;
    EXPECT_EQ(readText(dir.file("log.txt")).find("Level 1: completed"), std::string::npos);
}

TEST(PlayContent, TheAssetsComeFromTheAssetDirectory) {
    AssetCopy assets;
    assets.cut("solutions/level01.txt", 2);
    TempDir data;
    const std::string common = "--autoplay --frames 400 --data-dir " + data.path();
    const RunResult built = runGame(common);
    EXPECT_NE(built.output.find("Level 1: completed\n"), std::string::npos) << built.output;
    const RunResult copied = runGame(common + " --assets " + assets.dir());
    EXPECT_EQ(copied.status, 0) << copied.output;
    EXPECT_EQ(copied.output.find("Level 1: completed"), std::string::npos) << "the cut solution played";
}

TEST(PlayContent, AMissingDirectoryOrLevelFileRefusesTheRun) {
    TempDir dir;
    const struct {
        std::string flag;
        std::string message;
    } cases[] = {
        {"--assets " + dir.file("none"), "The asset directory '" + dir.file("none") + "' does not exist."},
        {"--level " + dir.file("none.json"), "The level file '" + dir.file("none.json") + "' does not exist."},
    };
    for (const auto& c : cases) {
        const RunResult r = runGame("--frames 5 --data-dir " + dir.file("data") + " " + c.flag);
        EXPECT_EQ(r.status, 2) << c.flag;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace levels
