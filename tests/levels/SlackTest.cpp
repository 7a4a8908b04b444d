// A level's slack: the largest start delay at which its shipped solution still completes it (and
// at every smaller delay), and the ramp table of the list.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "AssetCopy.h"
#include "LevelList.h"
#include "Slack.h"

namespace levels {
namespace {

TEST(Slack, ALevelWithoutGuardsToleratesEveryDelayTried) {
    const LevelList list = readLevelList();
    const Slack s = measureSlack(list.levels.at(0), {.maxDelay = 6});
    EXPECT_EQ(s.slack, 6);
    EXPECT_TRUE(s.atLeast);
    EXPECT_TRUE(s.onTime.completed);
    EXPECT_EQ(slackLine(list.levels[0], s), "level01: slack at least 6 frames");
}

TEST(Slack, ASolutionThatFailsOnTimeHasNoSlack) {
    AssetCopy assets;
    assets.write("solutions/level01.txt", "frame 1-60 joystick 0 1\n");
    const LevelList list = readLevelList(assets.dir());
    const Slack s = measureSlack(list.levels.at(0), {.assetDir = assets.dir(), .maxDelay = 6});
    EXPECT_EQ(s.slack, -1);
    EXPECT_EQ(s.failedAt, 0);
    EXPECT_EQ(slackLine(list.levels[0], s), "level01: no slack: the solution fails on time (not completed)");
}

// Level 7 is timed closely (its slack is about a third of a second): the search ends at the
// first delay that fails, and the slack is the one before it.
TEST(Slack, TheSlackIsTheDelayBeforeTheFirstThatFails) {
    const LevelList list = readLevelList();
    const LevelEntry* level = list.find("level07");
    ASSERT_NE(level, nullptr);
    const Slack s = measureSlack(*level, {.maxDelay = 60});
    ASSERT_FALSE(s.atLeast) << "level07 now tolerates a second's delay: pick a tighter level here";
    ASSERT_GE(s.slack, 0) << s.failure.reason;
    EXPECT_EQ(s.failedAt, s.slack + 1);
    EXPECT_FALSE(s.failure.completed);
    EXPECT_EQ(slackLine(*level, s), fmt::format("level07: slack {} frames (fails when started {} frames late: {})",
                                                s.slack, s.failedAt, s.failure.reason));
}

TEST(Slack, TheRampTableHasALinePerLevel) {
    std::vector<LevelEntry> levels{
        {.number = 1, .name = "level01"}, {.number = 2, .name = "level02"}, {.number = 3, .name = "level03"}};
    std::vector<Slack> slacks(3);
    slacks[0] = {.slack = 120, .atLeast = true, .onTime = {.completed = true, .frames = 214}};
    slacks[1] = {.slack = 18, .onTime = {.completed = true, .frames = 1000}};
    slacks[2] = {.slack = -1, .onTime = {.frames = 300}};
    EXPECT_EQ(rampTable(levels, slacks),
              "| # | level | slack (frames) | length (frames) | length (s) |\n"
              "|---|---|---|---|---|\n"
              "| 1 | level01 | 120+ | 214 | 3.6 |\n"
              "| 2 | level02 | 18 | 1000 | 16.7 |\n"
              "| 3 | level03 | fails | - | - |\n");
}

}  // namespace
}  // namespace levels
