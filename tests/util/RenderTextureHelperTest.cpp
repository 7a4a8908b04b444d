// The match-ratio routine on render textures of known content: its ratio, its frame count and
// its bad interval.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "HeadlessWorld.h"
#include "host/graphics/RenderTexture.h"
#include "host/routines/Routine.h"
#include "host/scene/Behaviour.h"
#include "util/RenderTextureHelper.h"

namespace util_tests {
namespace {

using host::Color;
using Vantor::RenderTextureHelper;

// Adds nothing to Behaviour; it exists so that the tests have a component to start the routine on.
struct RoutineOwner : host::Behaviour {};

// A render texture whose pixels are `left` in the columns below `split` and `right` from there.
void fill(host::RenderTexture& rt, int split, Color left, Color right) {
    host::Image& img = rt.pixels();
    img.width = rt.width();
    img.height = rt.height();
    // Filling with 255 makes each pixel opaque. The loop below writes only the three colour bytes
    // and relies on this for alpha.
    img.rgba.assign(std::size_t(img.width) * std::size_t(img.height) * 4, 255);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color c = x < split ? left : right;
            std::uint8_t* p = &img.rgba[(std::size_t(y) * std::size_t(img.width) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(std::lround(c.r * 255));
            p[1] = std::uint8_t(std::lround(c.g * 255));
            p[2] = std::uint8_t(std::lround(c.b * 255));
        }
}

// Runs the match-ratio routine in a world that is stepped frame by frame, so that a test can check
// both the ratio and the number of frames it took.
class MatchRatioTest : public testing_support::HeadlessWorld {
protected:
    MatchRatioTest() : _owner(make("Owner")->addComponent<RoutineOwner>()) {}

    // Runs the routine to its callback; the frames it took come back in `frameCount`.
    std::optional<float> run(host::RenderTexture& rt, float offset, Color color, int interval, int maxFrames = 200) {
        std::optional<float> result;
        _owner->startCoroutine(
            RenderTextureHelper::getMatchRatio(rt, offset, color, interval, [&result](float r) { result = r; }));
        // Counting starts after the routine has been started, so only frames stepped by the loop
        // are counted.
        frameCount = 0;
        // The frame limit ends the loop for a routine that never calls back; the result is then
        // empty.
        while (!result && frameCount < maxFrames) {
            frames(1);
            ++frameCount;
        }
        return result;
    }

    RoutineOwner* _owner;
    int frameCount = 0;
};

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

struct RatioCase {
    const char* name;
    int width, height, split;
    float offset;
    int interval;
    float ratio;
    int columns;  // one per frame
};

// The offset is a share of the width trimmed from both sides: 0.25 of 20 leaves columns 5 to 14,
// ten frames, and none of the red columns 0 to 4. An interval of 5 samples columns 0, 5, 10 and
// 15, of which two are red, so the ratio is 0.5 after four frames.
const RatioCase kRatios[] = {
    {"AllTheTestColour", 20, 10, 20, 0.0f, 1, 1.0f, 20},
    {"NoneOfIt", 20, 10, 0, 0.0f, 1, 0.0f, 20},
    {"LeftHalf", 20, 10, 10, 0.0f, 1, 0.5f, 20},
    {"EveryFifthColumn", 20, 10, 10, 0.0f, 5, 0.5f, 4},
    {"MarginTrimsTheLeftColumns", 20, 10, 5, 0.25f, 1, 0.0f, 10},
    {"AlmostTheColourStillMatches", 8, 8, 8, 0.0f, 2, 1.0f, 4},
};

TEST_F(MatchRatioTest, RatioOfMatchingPixels) {
    for (const RatioCase& c : kRatios) {
        SCOPED_TRACE(c.name);
        host::RenderTexture rt(c.width, c.height);
        // The near match is off by 0.002 in red and green and has alpha 0.3 against opaque pixels.
        // A ratio of 1 shows that colours are compared with a tolerance and without alpha.
        Color test = std::string(c.name) == "AlmostTheColourStillMatches" ? Color{0.998f, 0.002f, 0.0f, 0.3f} : kRed;
        fill(rt, c.split, kRed, kGreen);
        auto ratio = run(rt, c.offset, test, c.interval);
        ASSERT_TRUE(ratio.has_value());
        EXPECT_FLOAT_EQ(*ratio, c.ratio);
        EXPECT_EQ(frameCount, c.columns);
        EXPECT_EQ(host::RenderTexture::active(), nullptr);  // restored after every column
    }
}

// An offset of 0.5 trims 8 columns from each side of 16 and leaves none. The callback still comes,
// with zero matches over zero samples, so callers must expect NaN.
TEST_F(MatchRatioTest, NothingSampledIsNotANumber) {
    host::RenderTexture rt(16, 16);
    fill(rt, 16, kRed, kRed);
    auto ratio = run(rt, 0.5f, kRed, 1);
    ASSERT_TRUE(ratio.has_value());
    EXPECT_TRUE(std::isnan(*ratio));
}

TEST_F(MatchRatioTest, AWideTextureTakesOneFramePerSampledColumn) {
    host::RenderTexture rt(1080, 40);
    fill(rt, 1080, kRed, kRed);
    auto ratio = run(rt, 0.1f, kRed, 10);
    ASSERT_TRUE(ratio.has_value());
    EXPECT_FLOAT_EQ(*ratio, 1.0f);
    // The margins take 108 columns on each side and leave 864. Every tenth of these is sampled,
    // starting with the first, which makes 87.
    EXPECT_EQ(frameCount, 87);
}

// A step of zero would never move on to another column, so the routine logs an error once and
// ends. Ten frames are enough to see that no ratio arrives.
TEST_F(MatchRatioTest, AnIntervalBelowOneEndsWithoutACallback) {
    host::RenderTexture rt(8, 8);
    fill(rt, 8, kRed, kRed);
    EXPECT_FALSE(run(rt, 0.0f, kRed, 0, 10).has_value());
    EXPECT_EQ(log().countContaining("[RenderTextureHelper::getMatchRatio] testPixelInterval must be at least 1"), 1);
}

}  // namespace
}  // namespace util_tests
