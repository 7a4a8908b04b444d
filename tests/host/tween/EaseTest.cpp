// The easing curves: exact ends, hand-computed midpoints, overshoot and the In/Out mirror.
#include <gtest/gtest.h>

#include <boost/describe/enum.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "host/core/TypeRegistry.h"
#include "host/tween/Ease.h"

using host::Ease;
using host::evaluateEase;

namespace {

// Checks the easing curves as plain functions from a curve and a time to a value, with no world or
// frames involved. The list built here comes from the described enumerators of Ease, so a curve
// added to that description falls under the end, clamp and range checks by itself. The midpoint,
// mirror and symmetry tests name their curves by hand and have to be extended for a new one. Ends
// are compared exactly, values in between with a tolerance.
std::vector<std::pair<Ease, std::string>> allEases() {
    std::vector<std::pair<Ease, std::string>> out;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<Ease>>(
        [&](auto d) { out.emplace_back(d.value, d.name); });
    return out;
}

// Lists the curves that may leave 0..1 between their ends; a new one of that kind must be added
// here or the range check fails.
bool overshoots(Ease e) { return e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack; }

TEST(Ease, EveryCurveEndsExactlyAndClampsItsInput) {
    for (auto& [e, name] : allEases()) {
        SCOPED_TRACE(name);
        // Exact comparison, so a formula that only nearly reaches 0 or 1 fails. Times outside the
        // range count as the nearer end: -0.5 gives 0 and 2 gives 1.
        EXPECT_EQ(evaluateEase(e, 0.0f), 0.0f);
        EXPECT_EQ(evaluateEase(e, 1.0f), 1.0f);
        EXPECT_EQ(evaluateEase(e, -0.5f), 0.0f);
        EXPECT_EQ(evaluateEase(e, 2.0f), 1.0f);
        for (int i = 1; i < 100; ++i) {
            float v = evaluateEase(e, i / 100.0f);
            EXPECT_TRUE(std::isfinite(v));
            if (!overshoots(e)) {
                EXPECT_GE(v, 0.0f);
                EXPECT_LE(v, 1.0f);
            }
        }
    }
}

TEST(Ease, MidpointsMatchHandComputedValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad shows both halves: 2 * 0.25^2 = 0.125 on the way in and 1 - 2 * 0.25^2 = 0.875 on
    // the way out.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::OutSine, 0.5f, 0.70710678f},  // sin(pi/4)
        {Ease::InExpo, 0.5f, 0.03125f},                                          // 2^-5
        {Ease::OutExpo, 0.5f, 0.96875f},                                         // 1 - 2^-5
        {Ease::InCirc, 0.5f, 0.13397460f},                                       // 1 - sqrt(0.75)
        {Ease::OutCirc, 0.5f, 0.86602540f},                                      // sqrt(0.75)
        {Ease::InBack, 0.5f, -0.08769750f},                                      // 2.70158 / 8 - 1.70158 / 4
        {Ease::OutBack, 0.5f, 1.08769750f},                                      // 1 - 2.70158 / 8 + 1.70158 / 4
    };
    for (const Case& c : cases)
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-6f) << int(c.ease) << " at " << c.t;
}

TEST(Ease, OutBackOvershootsByAboutATenth) {
    float peak = 0.0f;
    // The peak lies near t = 0.58, between the ends, so it has to be searched for in fine steps.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, evaluateEase(Ease::OutBack, i / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 0.005f);
    // InBack dips first: 2.70158 * 0.008 - 1.70158 * 0.04 is about -0.046.
    EXPECT_LT(evaluateEase(Ease::InBack, 0.2f), 0.0f);
}

TEST(Ease, InCurvesMirrorTheirOutCurves) {
    const std::pair<Ease, Ease> pairs[] = {{Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},
                                           {Ease::InCubic, Ease::OutCubic}, {Ease::InQuart, Ease::OutQuart},
                                           {Ease::InExpo, Ease::OutExpo},   {Ease::InCirc, Ease::OutCirc},
                                           {Ease::InBack, Ease::OutBack}};
    for (auto [in, out] : pairs)
        for (int i = 1; i < 20; ++i) {
            float t = i / 20.0f;
            // For InQuad at 0.25 this compares 0.0625 with 1 - 0.9375, the OutQuad value at 0.75.
            EXPECT_NEAR(evaluateEase(in, t), 1.0f - evaluateEase(out, 1.0f - t), 1e-5f) << int(in) << " at " << t;
        }
}

TEST(Ease, InOutCurvesAreSymmetricAboutTheMiddle) {
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutExpo,
                   Ease::InOutCirc, Ease::InOutBack})
        for (int i = 1; i < 20; ++i) {
            float t = i / 20.0f;
            // At t = 0.5 the rule reads v = 1 - v, so it also pins the middle of each curve to
            // 0.5.
            EXPECT_NEAR(evaluateEase(e, t), 1.0f - evaluateEase(e, 1.0f - t), 1e-5f) << int(e) << " at " << t;
        }
}

TEST(Ease, ContentFilesNameCurvesByEnumerator) {
    const host::EnumInfo* info = host::TypeRegistry::instance().findEnum(typeid(Ease));
    // Stops the test here, as info is dereferenced below.
    ASSERT_NE(info, nullptr);
    bool found = false;
    // Name and number must match on the same entry; the |= keeps a hit while the remaining entries
    // are visited.
    for (auto& [name, value] : info->values) found |= name == "OutBack" && value == int(Ease::OutBack);
    EXPECT_TRUE(found);
}

}  // namespace
