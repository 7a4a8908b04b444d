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
