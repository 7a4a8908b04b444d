/*
 * Parses "key : value" processor text into a processor count, a model name and a clock rate, with
 * a helper that trims blanks.
 */
#include "host/device/SystemInfo.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace host {

// The result is a view into `s`, valid only as long as its characters are.
std::string_view trimBlanks(std::string_view s) {
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

CpuFacts parseCpuInfo(std::string_view text) {
    CpuFacts facts;
    bool firstDone = false;
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view key = trimBlanks(line.substr(0, colon));
        std::string_view value = trimBlanks(line.substr(colon + 1));
        if (key == "processor") {
            // Turns true at the second "processor" line, so name and clock come from the first
            // processor while the later ones are only counted.
            firstDone = facts.count > 0;
            ++facts.count;
        } else if (firstDone) {
            continue;
        } else if (key == "model name") {
            facts.type = std::string(value);
        } else if (key == "cpu MHz") {
            char* end = nullptr;
            std::string v(value);
            double mhz = std::strtod(v.c_str(), &end);
            // Rejects text without a number and values outside the range, which keeps the int
            // conversion in bounds; "2399.6" gives 2400.
            if (end != v.c_str() && std::isfinite(mhz) && mhz > 0 && mhz < 1e6)
                facts.frequencyMHz = int(std::lround(mhz));
        }
    }
    return facts;
}

}  // namespace host
