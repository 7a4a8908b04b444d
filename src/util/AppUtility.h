// AppUtility: money-style number abbreviation ("$1.2M", "$2K", "$999"), the cost of an item that
// ads pay off, and a few screen-shape queries against the 1080-pixel reference width.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/input/Screen.h"

namespace Vantor {

class AppUtility {
public:
    // Threshold and suffix, looked up in this order.
    static const std::vector<std::pair<std::int64_t, std::string>> abbrevations;
    static constexpr float REF_WIDTH_RES = 1080.0f;

    // prefix ("$" or none) + the number over the first threshold it reaches, rounded to two
    // decimals (ties to even), in RoundTheNumber's form + the suffix.
    static std::string AbbreviateNumber(float number, bool showCurrency = true);
    // A whole number in its default form; otherwise with group separators and one decimal ("n1").
    static std::string RoundTheNumber(double value);

    using BoxedNumber = std::variant<int, float>;
    // { the cost left after currentAd of maxAd ads (float), or the cost itself (int) when maxAd is 0;
    //   the cost per ad (float, infinite when maxAd is 0) }.
    static std::array<BoxedNumber, 2> CalculateSocialItemCostByAd(int cost, int currentAd, int maxAd);

    static bool isIPad(const host::Screen& screen);
    static bool isIPhoneX(const host::Screen& screen);
    static bool isPhone5s(const host::Screen& screen);
    // Scales pixel distances on this screen to the reference width.
    static float MOVEMENT_FACTOR(const host::Screen& screen);
};

}  // namespace Vantor
