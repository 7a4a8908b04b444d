// Number abbreviations and colour strings: the shown forms, including the inputs that used to
// crash or print a wrong value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LogCapture.h"
#include "util/AppUtility.h"
#include "util/NumberParser.h"
#include "util/Utils.h"

namespace util_tests {
namespace {

using Vantor::AppUtility;
using Vantor::NumberParser;
using Vantor::Utils;

// One input and the exact text expected for it. The value is a double because the table runs up to
// 1e99, far beyond what a float can hold.
struct ParseCase {
    double value;
    const char* expected;
};

// From 1000 up, the value is divided by powers of a thousand and shown with three digits and a
// comma: 12345 is 12.345 thousands and gives 12,3K. Below 1000 the plain form with a point stays,
// as in 1.5. The last suffix stands for 1e93, so 1e95 still fits as 100ZZ, while 1e96 would need a
// suffix past the end of the table and gives ERR.
TEST(NumberParserTest, AbbreviatesByPowersOfAThousand) {
    const ParseCase cases[] = {
        {999, "999"},
        {1.5, "1.5"},
        {1000, "1,00K"},
        {1234, "1,23K"},
        {12345, "12,3K"},
        {123456, "123K"},
        {1234567, "1,23M"},
        {1e9, "1,00B"},
        {1e12, "1,00T"},
        {1e15, "1,00Q"},
        {1e18, "1,00AA"},
        {2.5e20, "250AA"},
        {1e93, "1,00ZZ"},
        {1e95, "100ZZ"},
        {1e96, "ERR"},
        {1e99, "ERR"},
        // The mantissa rounds up into the next power: shown as the million it is rounded to.
        {999999, "1,00M"},
        {999.9999, "999.9999"},
        {9999.6, "10,0K"},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(NumberParser::parseNumber(c.value), c.expected) << c.value;
}

// Zero and negative numbers have no real logarithm to pick a suffix from, so even -123456 comes
// back unabbreviated. Infinity and NaN must also return as text and not be used to index the
// suffix table.
TEST(NumberParserTest, NumbersWithoutALogarithmKeepTheirDefaultForm) {
    const ParseCase cases[] = {{0, "0"}, {-5, "-5"}, {-123456, "-123456"}};
    for (const ParseCase& c : cases) EXPECT_EQ(NumberParser::parseNumber(c.value), c.expected) << c.value;
    EXPECT_EQ(NumberParser::parseNumber(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(NumberParser::parseNumber(std::nan("")), "nan");
}

TEST(NumberParserTest, SuffixesRunFromNothingToZZ) {
    // The size is asserted first because the checks below index up to 31, which would read past
    // the end of a shorter table. Index i stands for 1000 to the power i, so index 31 is 1e93.
    ASSERT_EQ(NumberParser::suffixes.size(), 32u);
    EXPECT_EQ(NumberParser::suffixes[0], "");
    EXPECT_EQ(NumberParser::suffixes[5], "Q");
    EXPECT_EQ(NumberParser::suffixes[6], "AA");
    EXPECT_EQ(NumberParser::suffixes[31], "ZZ");
}

TEST(NumberParserTest, TestParseLogsAHundredPowersOfEight) {
    // The capture has to exist before testParse runs, as the log lines are the only result the
    // test looks at.
    testing_support::LogCapture log;
    NumberParser::testParse();
    ASSERT_EQ(log.lines().size(), 100u);
    EXPECT_EQ(log.lines()[0].text, "Parsing : 8 - 8");
    EXPECT_EQ(log.lines()[3].text, "Parsing : 4096 - 4,09K");
    // The largest input is 8 to the power 100, about 2.04e90, which is still below the 1e96 where
    // ERR begins.
    EXPECT_EQ(log.countContaining(" - ERR"), 0);
}

struct AbbreviateCase {
    float value;
    bool currency;
    const char* expected;
};

// At most one decimal is kept and a trailing zero is dropped, so 2000 gives $2K and 1500 gives
// 1.5K. The currency sign goes before the minus, as in $-5K. -0.25 lies exactly between two
// one-decimal values and is expected as -0.2.
TEST(AppUtilityTest, AbbreviatesMoney) {
    const AbbreviateCase cases[] = {
        {1234567, true, "$1.2M"}, {2000, true, "$2K"},     {999, true, "$999"},      {-5000, true, "$-5K"},
        {1500, false, "1.5K"},    {0.5f, true, "$0.5"},    {0, true, "$0"},          {2.5e9f, true, "$2.5B"},
        {1234.5f, false, "1.2K"}, {-0.25f, false, "-0.2"}, {999.5f, false, "999.5"},
    };
    for (const AbbreviateCase& c : cases)
        EXPECT_EQ(AppUtility::AbbreviateNumber(c.value, c.currency), c.expected) << c.value;
}

TEST(AppUtilityTest, RoundedValuesGetGroupSeparators) {
    EXPECT_EQ(AppUtility::RoundTheNumber(1234567.25), "1,234,567.2");
    EXPECT_EQ(AppUtility::RoundTheNumber(1234.0), "1234");
}

TEST(AppUtilityTest, CostByAd) {
    // One ad out of four takes a quarter off the cost of 100, which leaves 75 as the first element
    // and 25 as the second.
    auto r = AppUtility::CalculateSocialItemCostByAd(100, 1, 4);
    EXPECT_FLOAT_EQ(std::get<float>(r[0]), 75.0f);
    EXPECT_FLOAT_EQ(std::get<float>(r[1]), 25.0f);
    auto none = AppUtility::CalculateSocialItemCostByAd(100, 1, 0);
    // With zero ads in total the first element is the untouched cost and holds an int instead of a
    // float. Asking std::get for the wrong type would throw, so the type is checked along with the
    // value.
    EXPECT_EQ(std::get<int>(none[0]), 100);
    EXPECT_TRUE(std::isinf(std::get<float>(none[1])));
}

// The three screens differ in width to height: 640 x 1136 is about 0.56, 1536 x 2048 is 0.75 and
// 1125 x 2436 is about 0.46. The movement factor scales from a width of 1080, about 0.70 for the
// tablet.
TEST(AppUtilityTest, ScreenShapes) {
    host::Screen phone5s;
    phone5s.width = 640;
    phone5s.height = 1136;
    host::Screen tablet;
    tablet.width = 1536;
    tablet.height = 2048;
    host::Screen tall;
    tall.width = 1125;
    tall.height = 2436;
    EXPECT_TRUE(AppUtility::isPhone5s(phone5s));
    EXPECT_FALSE(AppUtility::isIPad(phone5s));
    EXPECT_TRUE(AppUtility::isIPad(tablet));
    EXPECT_TRUE(AppUtility::isIPhoneX(tall));
    EXPECT_FLOAT_EQ(AppUtility::MOVEMENT_FACTOR(tablet), 1080.0f / 1536.0f);
}

struct ColorCase {
    host::Color color;
    const char* expected;
};

TEST(ColorHexTest, ChannelsAreTruncatedAndClamped) {
    const ColorCase cases[] = {
        {{0.04f, 0.5f, 1.0f}, "#0A7FFF"},
        {{0, 0, 0}, "#000000"},
        {{1, 1, 1, 0}, "#FFFFFF"},  // alpha ignored
        // Out of range: clamped to the nearest channel value instead of overflowing the digits.
        {{1.5f, -0.2f, 2.0f}, "#FF00FF"},
        {{-3.0f, 0.5f, 0.0f}, "#007F00"},
        {{std::nanf(""), 1.0f, 0.0f}, "#00FF00"},
    };
    for (const ColorCase& c : cases) EXPECT_EQ(Utils::colorToHex(c.color), c.expected);
}

TEST(ColorHexTest, ReadsSixDigitsAtTheStart) {
    host::Color orange = Utils::hexToColor("#FF8000");
    EXPECT_FLOAT_EQ(orange.r, 1.0f);
    EXPECT_FLOAT_EQ(orange.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(orange.b, 0.0f);
    EXPECT_FLOAT_EQ(orange.a, 1.0f);
    EXPECT_EQ(Utils::hexToColor("#0a7fffzz"), Utils::hexToColor("#0A7FFF"));  // trailing text allowed
    // A missing hash, too few digits, a digit that is not hexadecimal, an empty text and a leading
    // space each give black instead of an error.
    for (const char* bad : {"FF8000", "#FF80", "#GG8000", "", " #FF8000"})
        EXPECT_EQ(Utils::hexToColor(bad), host::Color::black()) << bad;
}

TEST(MemoryAddressTest, UppercaseHexOfTheAddress) {
    int x = 0;
    std::string s = Utils::MemoryAddress::Get(&x);
    ASSERT_GT(s.size(), 2u);
    EXPECT_EQ(s.substr(0, 2), "0x");
    // The search starts at index 2 to skip the prefix, whose lowercase x is not among the allowed
    // characters.
    EXPECT_EQ(s.find_first_not_of("0123456789ABCDEF", 2), std::string::npos);
    // Both variables are alive at this point, so their addresses must differ.
    EXPECT_NE(s, Utils::MemoryAddress::Get(&s));
}

}  // namespace
}  // namespace util_tests
