// Random helpers draw from the engine context's seeded generator: the same seed picks the same.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/VantorError.h"
#include "core/VantorExtensions.h"
#include "host/context/EngineContext.h"
#include "util/RandomExtensions.h"
#include "util/RangedFloat.h"

namespace util_tests {
namespace {

using Vantor::RandomExtensions;
using Vantor::RangedFloat;

// Takes 40 values from five helpers in a fixed order, using a new context with the given seed. The
// scope makes that context the current one, which is where the helpers find their generator, so it
// has to stay open during the draws.
std::vector<float> draws(std::uint64_t seed) {
    host::EngineContext context(seed);
    host::EngineContext::Scope scope(context);
    std::vector<float> out;
    std::vector<int> list{10, 20, 30, 40};
    for (int i = 0; i < 8; ++i) {
        out.push_back(RangedFloat(0.5f, 2.0f).random());
        out.push_back(RandomExtensions::randomBetweenXY({-1, 1}));
        out.push_back(float(RandomExtensions::randomBetweenXYInt({1, 6})));
        out.push_back(float(RandomExtensions::getRandomElement(list)));
        out.push_back(Vantor::VantorExtensions::random({3, 4}));
    }
    return out;
}

TEST(RandomExtensionsTest, TheSameSeedDrawsTheSame) {
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

TEST(RandomExtensionsTest, IntegerRangesIncludeBothTruncatedEnds) {
    host::EngineContext context(3);
    host::EngineContext::Scope scope(context);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(RandomExtensions::randomBetweenXYInt({1.9f, 4.7f}));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    std::set<int> negative;
    for (int i = 0; i < 200; ++i) negative.insert(RandomExtensions::randomBetweenXYInt({-2.9f, -1.2f}));
    EXPECT_EQ(negative, (std::set<int>{-2, -1}));
}

// Either end may be returned, so the bounds are checked as inclusive.
TEST(RandomExtensionsTest, FloatRangesStayInside) {
    host::EngineContext context(11);
    host::EngineContext::Scope scope(context);
    for (int i = 0; i < 200; ++i) {
        float v = RangedFloat(0.5f, 2.0f).random();
        EXPECT_GE(v, 0.5f);
        EXPECT_LE(v, 2.0f);
    }
    EXPECT_EQ(RangedFloat(1.25f).random(), 1.25f);  // a single value is the range (v, v)
}

// There is no element to return, so the call must throw instead of indexing into the empty list.
TEST(RandomExtensionsTest, AnEmptyListIsMisuse) {
    std::vector<int> empty;
    EXPECT_THROW(RandomExtensions::getRandomElement(empty), Vantor::VantorError);
}

}  // namespace
}  // namespace util_tests
