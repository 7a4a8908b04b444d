/*
 * Stateless helpers for display text, ad-paid costs and screen shape. AbbreviateNumber() scales
 * and rounds to two decimals, then RoundTheNumber() cuts a fraction to one: 1234 becomes 1.23 and
 * then "$1.2K".
 */
#include "util/AppUtility.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace Vantor {

// The largest threshold must come first, because the lookup stops at the first match: in ascending
// order 2000000 would end up under "K".
const std::vector<std::pair<std::int64_t, std::string>> AppUtility::abbrevations = {
    {1000000000, "B"}, {1000000, "M"}, {1000, "K"}};

namespace {
std::string withGroups(const std::string& digits) {
    std::string out;
    int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // n - i digits remain here, so "1234567" gets commas before the 2 and the 5.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[std::size_t(i)];
    }
    return out;
}
}  // namespace

std::string AppUtility::RoundTheNumber(double value) {
    if (std::isfinite(value) && value == std::trunc(value)) return fmt::format("{}", value);
    if (!std::isfinite(value)) return fmt::format("{}", value);
    std::string fixed = fmt::format("{:.1f}", std::fabs(value));
    auto dot = fixed.find('.');
    // The sign is kept apart so that grouping sees digits only; -0.04 rounds to "0.0" and drops
    // its minus.
    std::string sign = value < 0 && fixed != "0.0" ? "-" : "";
    return sign + withGroups(fixed.substr(0, dot)) + fixed.substr(dot);
}

std::string AppUtility::AbbreviateNumber(float number, bool showCurrency) {
    std::string prefix = showCurrency ? "$" : "";
    for (const auto& [threshold, suffix] : abbrevations) {
        // Comparing magnitudes lets negatives scale too: -2500 gives "$-2.5K".
        if (std::fabs(number) >= float(threshold)) {
            double scaled = double(number / float(threshold));
            double rounded = std::nearbyint(scaled * 100.0) / 100.0;  // ties to even (default rounding)
            return prefix + RoundTheNumber(rounded) + suffix;
        }
    }
    return prefix + RoundTheNumber(double(number));
}

std::array<AppUtility::BoxedNumber, 2> AppUtility::CalculateSocialItemCostByAd(int cost, int currentAd, int maxAd) {
    // A cost of 100 with 1 of 4 ads watched leaves 75, at 25 per ad.
    BoxedNumber left =
        maxAd != 0 ? BoxedNumber(float(maxAd - currentAd) / float(maxAd) * float(cost)) : BoxedNumber(cost);
    // With maxAd at 0, a zero cost gives NaN and any other cost an infinity of its own sign.
    float perAd = maxAd != 0 ? float(cost) / float(maxAd)
                             : (cost == 0 ? std::numeric_limits<float>::quiet_NaN()
                                          : std::copysign(std::numeric_limits<float>::infinity(), float(cost)));
    return {left, BoxedNumber(perAd)};
}

// A 3:4 screen (0.75) passes here, 1125 x 2436 (about 0.46) passes isIPhoneX(), and 1080 x 1920
// (0.5625) passes neither.
bool AppUtility::isIPad(const host::Screen& s) { return s.height > 0 && float(s.width) / float(s.height) >= 0.7f; }
bool AppUtility::isIPhoneX(const host::Screen& s) { return s.height > 0 && float(s.width) / float(s.height) < 0.5f; }
bool AppUtility::isPhone5s(const host::Screen& s) { return s.width == 640 && s.height == 1136; }
float AppUtility::MOVEMENT_FACTOR(const host::Screen& s) { return REF_WIDTH_RES / float(s.width); }

}  // namespace Vantor
