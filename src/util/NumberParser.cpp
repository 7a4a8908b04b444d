#include "util/NumberParser.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "host/core/Log.h"

namespace Vantor {

const std::array<std::string, 32> NumberParser::suffixes = [] {
    std::array<std::string, 32> s{"", "K", "M", "B", "T", "Q"};
    for (int i = 0; i < 26; ++i) s[std::size_t(6 + i)] = std::string(2, char('A' + i));
    return s;
}();

std::string NumberParser::defaultForm(double num) { return fmt::format("{}", num); }

std::string NumberParser::parseNumber(double num) {
    // The logarithm of zero, a negative number, an infinity or NaN has no integer exponent.
    if (!(num > 0.0) || !std::isfinite(num)) return defaultForm(num);
    if (int(std::log10(num)) < 3) return defaultForm(num);
    // "d.ddde+XX": the exponent is read from the rounded mantissa, so 999999 (9.99999e5, rounded
    // to 1.000e+06) is abbreviated as the million it is shown as.
    std::string mantissa = fmt::format("{:.3e}", num);
    auto ePos = mantissa.find('e');
    int e = std::atoi(mantissa.c_str() + ePos + 1);
    std::string digits = mantissa.substr(0, 1) + mantissa.substr(2, 2);
    if (e % 3 == 0)
        digits.insert(1, ",");
    else if (e % 3 == 1)
        digits.insert(2, ",");
    if (e / 3 < int(suffixes.size())) return digits + suffixes[std::size_t(e / 3)];
    return "ERR";
}

void NumberParser::testParse() {
    double value = 1.0;
    for (int i = 1; i <= 100; ++i) {
        value *= 8.0;
        host::Log::info("Parsing : " + defaultForm(value) + " - " + parseNumber(value));
    }
}

}  // namespace Vantor
