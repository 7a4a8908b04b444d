// How forgiving a level's shipped solution is: its slack is the largest start delay, in frames,
// such that the solution still completes the level when started that late and at every smaller
// delay (the player stands still at the start meanwhile, while the guards walk on). A level whose
// guards wait for nobody has a large slack; a tightly timed one a small slack.
#pragma once

#include <string>
#include <vector>

#include "LevelList.h"
#include "SolutionPlay.h"

namespace levels {

struct SlackOptions {
    std::string assetDir{};
    int maxDelay = 120;  // the search stops here: a slack of maxDelay means "at least"
    int workers = 1;     // worlds to run at once (see WorldPool.h)
};

struct Slack {
    int slack = -1;        // -1: the solution does not complete the level even on time
    bool atLeast = false;  // every delay up to maxDelay completed
    PlayResult onTime{};   // the play without delay: its frames are the solution's length
    int failedAt = -1;     // the first delay that failed, and how
    PlayResult failure{};
};

Slack measureSlack(const LevelEntry& level, const SlackOptions& options);

// "level05: slack 24 frames (fails when started 25 frames late: caught by Guard)".
std::string slackLine(const LevelEntry& level, const Slack& slack);

// The ramp table of the whole list, in Markdown: level, slack and solution length (frames and
// seconds at 60 frames per second).
std::string rampTable(const std::vector<LevelEntry>& levels, const std::vector<Slack>& slacks);

}  // namespace levels
