/*
 * Finds how late a solution can start by replaying it with growing delays, and formats the result
 * as a line or a table row. The play on time comes first and settles the case of a solution that
 * fails anyway. Later plays run in batches, and their results are read in order of delay.
 */
#include "Slack.h"

#include <algorithm>

#include <fmt/format.h>

#include "WorldPool.h"

namespace levels {

Slack measureSlack(const LevelEntry& level, const SlackOptions& options) {
    Slack s;
    s.onTime = playSolution(level, {.assetDir = options.assetDir});
    if (!s.onTime.completed) {
        s.failedAt = 0;
        s.failure = s.onTime;
        return s;
    }
    // Delays 1..maxDelay in batches of the worlds that run at once; the first failure ends it.
    const int batch = worldsAtOnce(options.workers);
    std::vector<PlayResult> results(static_cast<std::size_t>(batch));
    for (int from = 1; from <= options.maxDelay; from += batch) {
        // Shortens the last batch: with a batch of 50 and a maximum of 120, the third starts at
        // 101 and has 20 plays.
        const int count = std::min(batch, options.maxDelay - from + 1);
        runWorlds(std::size_t(count), options.workers, [&](std::size_t i) {
            results[i] = playSolution(level, {.assetDir = options.assetDir, .startDelay = from + int(i)});
        });
        // Ascending order makes the smallest failing delay win, even if a longer one completed.
        // With `from` 17 and i 3, delay 20 failed and the slack is 19.
        for (int i = 0; i < count; ++i) {
            if (results[std::size_t(i)].completed) continue;
            s.slack = from + i - 1;
            s.failedAt = from + i;
            s.failure = results[std::size_t(i)];
            return s;
        }
    }
    // A maximum below 1 skips the loop; the slack is then 0, never negative, which would mean
    // failure.
    s.slack = std::max(0, options.maxDelay);
    s.atLeast = true;
    return s;
}

std::string slackLine(const LevelEntry& level, const Slack& s) {
    if (s.slack < 0) return fmt::format("{}: no slack: the solution fails on time ({})", level.name, s.failure.reason);
    if (s.atLeast) return fmt::format("{}: slack at least {} frames", level.name, s.slack);
    return fmt::format("{}: slack {} frames (fails when started {} frames late: {})", level.name, s.slack, s.failedAt,
                       s.failure.reason);
}

std::string rampTable(const std::vector<LevelEntry>& levels, const std::vector<Slack>& slacks) {
    std::string out = "| # | level | slack (frames) | length (frames) | length (s) |\n|---|---|---|---|---|\n";
    // Pairs the two lists by index and stops at the shorter one.
    for (std::size_t i = 0; i < levels.size() && i < slacks.size(); ++i) {
        const Slack& s = slacks[i];
        const std::string slack = s.slack < 0 ? "fails" : fmt::format("{}{}", s.slack, s.atLeast ? "+" : "");
        const std::string length = s.onTime.completed ? std::to_string(s.onTime.frames) : "-";
        const std::string seconds = s.onTime.completed ? fmt::format("{:.1f}", s.onTime.frames / 60.0) : "-";
        out += fmt::format("| {} | {} | {} | {} | {} |\n", levels[i].number, levels[i].name, slack, length, seconds);
    }
    return out;
}

}  // namespace levels
