// Deadlines of the frame pacer: one period apart, and a fresh start after falling behind.
#include <gtest/gtest.h>

#include "host/app/FramePacer.h"

namespace {

using host::FramePacer;
using namespace std::chrono;

TEST(FramePacer, DeadlinesAreOnePeriodApartAndRestartWhenFarBehind) {
    FramePacer pacer;
    FramePacer::Clock::time_point t0{};
    t0 += seconds(100);
    auto period = duration_cast<FramePacer::Clock::duration>(duration<double>(1.0 / 60.0));
    EXPECT_EQ(pacer.nextDeadline(60, t0), t0);                                  // the first frame does not wait
    EXPECT_EQ(pacer.nextDeadline(60, t0 + milliseconds(5)), t0 + period);       // early: wait for the period
    EXPECT_EQ(pacer.nextDeadline(60, t0 + milliseconds(20)), t0 + 2 * period);  // a little late: keep the rhythm
    auto late = t0 + seconds(1);
    EXPECT_EQ(pacer.nextDeadline(60, late), late);  // far behind: no rush of frames
    EXPECT_EQ(pacer.nextDeadline(60, late), late + period);
}

}  // namespace

namespace {

using Clock = FramePacer::Clock;

Clock::duration periodOf(int rate) { return duration_cast<Clock::duration>(duration<double>(1.0 / rate)); }

// What a loop that takes no time per frame is held to: the second deadline minus the first.
struct Held {
    const char* name;
    int targetFrameRate;
    bool vsync;
    int refreshRate;
    int expectedRate;  // 0: not held (vertical sync waits for the display)
};

class FramePacing : public testing::TestWithParam<Held> {};

TEST_P(FramePacing, HoldsAFastLoopToItsRate) {
    const Held& h = GetParam();
    FramePacer pacer;
    const Clock::time_point t0 = Clock::time_point{} + seconds(100);
    EXPECT_EQ(pacer.nextDeadline(h.targetFrameRate, h.vsync, h.refreshRate, t0), t0);
    const Clock::time_point second = pacer.nextDeadline(h.targetFrameRate, h.vsync, h.refreshRate, t0);
    EXPECT_EQ(second - t0, h.expectedRate > 0 ? periodOf(h.expectedRate) : Clock::duration::zero());
}

INSTANTIATE_TEST_SUITE_P(Rates, FramePacing,
                         testing::Values(Held{"NoVsyncFollowsTheDisplay", -1, false, 75, 75},
                                         Held{"NoVsyncUnknownDisplayIs60", -1, false, 0, 60},
                                         Held{"ATargetFrameRateWinsWithoutVsync", 30, false, 144, 30},
                                         Held{"VsyncHoldsTheLoopItself", -1, true, 60, 0},
                                         Held{"VsyncIgnoresTheTarget", 30, true, 60, 0}),
                         [](const testing::TestParamInfo<Held>& info) { return std::string(info.param.name); });

// Swaps that return at once although vertical sync is on: after a few frames the pacer holds the
// loop to the display's rate; swaps that do wait keep it unpaced.
TEST(FramePacing, SwapsThatDoNotWaitForTheDisplayArePaced) {
    for (const auto& [frameTime, paced] :
         {std::pair{microseconds(200), true}, std::pair{microseconds(16'667), false}}) {
        SCOPED_TRACE(frameTime.count());
        FramePacer pacer;
        Clock::time_point now = Clock::time_point{} + seconds(100);
        Clock::time_point deadline = now;
        for (int frame = 0; frame < 3 * FramePacer::kVsyncProbeFrames; ++frame) {
            deadline = pacer.nextDeadline(-1, true, 60, now);
            now = std::max(now, deadline) + frameTime;
        }
        EXPECT_EQ(pacer.vsyncIneffective(), paced);
        const Clock::time_point next = pacer.nextDeadline(-1, true, 60, now);
        EXPECT_EQ(next > now, paced);
        // Turning vsync off and on again starts watching afresh.
        pacer.nextDeadline(-1, false, 60, now);
        EXPECT_FALSE(pacer.vsyncIneffective());
    }
}

}  // namespace
