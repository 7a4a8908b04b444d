/*
 * Compares two implementations of float text conversion, the one in the host namespace and the one
 * in host::portable, by giving both the same input and requiring the same outcome. Formatting is
 * checked on chosen edge values and then on seeded random bit patterns. Parsing is checked on
 * well-formed and malformed text, first for acceptance and then for the resulting bits.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "host/context/Random.h"
#include "host/core/NumberText.h"
#include "host/core/PortableNumberText.h"

namespace {

std::string stdText(float v) {
    std::string s;
    host::appendShortest(s, v);
    return s;
}
std::string portableText(float v) {
    std::string s;
    host::portable::appendShortest(s, v);
    return s;
}

TEST(NumberText, PortableShortestTextMatchesTheStandardLibrary) {
    // Includes both zeros, the largest finite float, the smallest normal one and the smallest
    // subnormal.
    const float fixedCases[] = {0.0f,     -0.0f,     1.0f,       -2.5f, 0.1f,          1e20f,
                                1e-7f,    123456.0f, 1234567.0f, 1e10f, 3.4028235e38f, 1.17549435e-38f,
                                1.4e-45f, 0.3f,      100.0f,     1e7f,  12345678.0f};
    for (float v : fixedCases) EXPECT_EQ(portableText(v), stdText(v)) << "bits " << std::bit_cast<std::uint32_t>(v);
    host::Random random(7);
    int compared = 0;
    while (compared < 20000) {
        float v = std::bit_cast<float>(random.nextU32());
        // Infinity and NaN patterns do not count towards the 20000.
        if (!std::isfinite(v)) continue;
        ++compared;
        ASSERT_EQ(portableText(v), stdText(v)) << "bits " << std::bit_cast<std::uint32_t>(v);
    }
}

TEST(NumberText, PortableParsingAcceptsAndRefusesWhatTheStandardLibraryDoes) {
    const char* cases[] = {"0", "-0", "1.5",  "-2.25e3", "1e",    "+1",     " 1",  "1 ",  ".5",    "5.",    "abc",
                           "",  "-",  "1e+5", "0x10",    "1.2.3", "3.4e39", "inf", "nan", "1e-50", "00012", "1E5"};
    for (const char* text : cases) {
        float a = -7, b = -7;
        bool okStd = host::parseFloat(text, a);
        bool okPortable = host::portable::parseFloat(text, b);
        EXPECT_EQ(okPortable, okStd) << "'" << text << "'";
        // Bits are compared because == treats -0 and 0 as equal; NaN is left out since its sign
        // and payload may differ.
        if (okStd && okPortable && !std::isnan(a)) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b)) << text;
        }
    }
}

}  // namespace
