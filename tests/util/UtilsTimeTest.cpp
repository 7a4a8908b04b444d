// Elapsed time on the engine context's wall clock, which the tests fix to a chosen date.
#include <gtest/gtest.h>

#include <chrono>

#include "host/context/EngineContext.h"
#include "util/Utils.h"

namespace util_tests {
namespace {

using Vantor::Utils;

// Sets the current context's wall clock to a fixed moment before each test. The clock is reset
// afterwards, since the context is not created here and the fixed time would otherwise stay in it.
class WallClockTest : public ::testing::Test {
protected:
    void SetUp() override { clock().set(std::chrono::system_clock::time_point(std::chrono::seconds(kNow))); }
    void TearDown() override { clock().reset(); }
    static host::WallClock& clock() { return host::EngineContext::current().wallClock(); }
    static constexpr std::int64_t kNow = 1767225600;  // 2026-01-01 00:00:00 UTC
};

TEST_F(WallClockTest, TimestampIsTheClocksUnixTime) { EXPECT_EQ(Utils::timestamp(), kNow); }

// Minutes are total minutes and do not wrap at the hour, so 3900 seconds give 65. A time in the
// future gives negative results cut towards zero: -61 seconds is -1 minute, not -2.
TEST_F(WallClockTest, ElapsedMinutesAndSecondsAreTruncated) {
    struct Case {
        std::int64_t ago;
        int minutes;
        int seconds;
    };
    const Case cases[] = {{125, 2, 125}, {59, 0, 59}, {3900, 65, 3900}, {0, 0, 0}, {-61, -1, -61}};
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::getMinutesFrom(kNow - c.ago), c.minutes) << c.ago;
        EXPECT_EQ(Utils::getSecondsFrom(kNow - c.ago), c.seconds) << c.ago;
    }
}

// The fraction of a second is dropped. mktime reads the fields as local time, so the way back
// gives the same number without the test knowing the machine's time zone.
TEST_F(WallClockTest, UnixTimeToLocalDateTime) {
    std::tm t = Utils::UnixTimeStampToDateTime(double(kNow) + 0.75);
    std::time_t back = std::mktime(&t);
    EXPECT_EQ(std::int64_t(back), kNow);
}

}  // namespace
}  // namespace util_tests
