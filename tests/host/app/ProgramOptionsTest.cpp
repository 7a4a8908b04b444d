/*
 * Checks how a command line turns into program options or into one error text. The tests hand
 * host::parseProgramOptions a list of arguments without the program name and look at the result:
 * options is set on success, while on failure it is empty and error says why, so it has to be
 * tested before it is dereferenced. Tables of cases cover refused input and the ends of the number
 * ranges. No state is shared between the tests, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "host/app/ProgramOptions.h"

namespace {

using Args = std::vector<std::string>;

// The flags stand in one list, so a flag that took too few or too many arguments would upset the
// ones after it.
TEST(ProgramOptions, ParsesEveryFlag) {
    auto r =
        host::parseProgramOptions({"--headless", "--frames", "60", "--data-dir", "D", "--log-file", "F", "--seed", "7",
                                   "--input", "in.txt", "--scene", "Demo", "--autoplay", "--screenshot", "s.png"});
    ASSERT_TRUE(r.options) << r.error;
    const host::ProgramOptions& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.dataDir, "D");
    EXPECT_EQ(o.logFile, "F");
    EXPECT_EQ(o.seed, 7u);
    // Tells a seed given by the user from the default, which a value of 0 alone could not do,
    // since 0 is both the default and a valid seed.
    EXPECT_TRUE(o.seedSet);
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.scene, "Demo");
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.screenshot, "s.png");
    // An empty command line is valid and leaves the defaults in place.
    EXPECT_EQ(host::parseProgramOptions({}).options->scene, "Main");
    EXPECT_EQ(host::parseProgramOptions({}).options->platform, "desktop");
    EXPECT_EQ(host::parseProgramOptions({"--platform", "android:26:es-ES"}).options->platform, "android:26:es-ES");
}

TEST(ProgramOptions, RejectsWrongCommandLines) {
    struct Case {
        Args args;
        // Only a part of the expected message, so a case can pin down the flag's name alone or the
        // full wording with the range.
        const char* fragment;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "2147483648"}, "--frames"},
        {{"--frames", "4294967297"}, "--frames"},
        {{"--seed", "x"}, "--seed"},
        {{"--data-dir"}, "--data-dir"},
        {{"--screenshot"}, "--screenshot"},
        {{"--platform"}, "--platform"},
        {{"--platform", "android:0"}, "--platform: the API level"},
        {{"--platform", "ios"}, "--platform: 'ios' is not a platform"},
        // Numbers are read in 64 bits and checked against the flag's range, never truncated.
        {{"--frames", "4294967297"},
         "--frames needs a whole number of frames: '4294967297' is out of range (0 to 2147483647)"},
        {{"--frames", "2147483648"}, "out of range"},
        {{"--frames", "99999999999999999999"}, "out of range"},
        {{"--frames", "12abc"}, "'12abc' is not a whole number"},
        {{"--frames", " 5"}, "not a whole number"},
        {{"--seed", "-1"}, "--seed needs a whole number: '-1' is out of range (0 to 18446744073709551615)"},
        {{"--seed", "18446744073709551616"}, "out of range"},
        // An empty value, or a missing one followed by another flag, is refused; the next flag is
        // not taken as the value.
        {{"--data-dir", ""}, "--data-dir needs a directory"},
        {{"--data-dir", "--headless"}, "--data-dir needs a directory"},
        {{"--log-file", "--frames", "5"}, "--log-file needs a file name"},
        {{"--frames", "--headless"}, "--frames needs a whole number"},
        {{"--input", ""}, "--input needs a file name"},
        {{"--scene", ""}, "--scene needs a scene name"},
        {{"--screenshot", "--autoplay"}, "--screenshot needs a file name"},
    };
    for (const Case& c : cases) {
        auto r = host::parseProgramOptions(c.args);
        // A refused command line yields no options at all, not a half-filled set.
        EXPECT_FALSE(r.options) << c.fragment;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

TEST(ProgramOptions, ContentFromElsewhere) {
    auto r = host::parseProgramOptions({"--assets", "/tmp/a", "--level", "x/level05.json"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->assetDir, "/tmp/a");
    EXPECT_EQ(r.options->levelFile, "x/level05.json");
    const host::ProgramOptions none = *host::parseProgramOptions({}).options;
    EXPECT_TRUE(none.assetDir.empty());
    EXPECT_TRUE(none.levelFile.empty());
    for (const char* flag : {"--assets", "--level"}) {
        // The flag comes last with no value behind it, which must be refused with a message that
        // names it.
        auto wrong = host::parseProgramOptions({flag});
        EXPECT_FALSE(wrong.options) << flag;
        EXPECT_NE(wrong.error.find(flag), std::string::npos) << wrong.error;
        // The usage text must list the flag after two spaces and with a space behind it. The
        // trailing space keeps a longer flag that begins with the same letters from passing as a
        // match.
        EXPECT_NE(host::programUsage().find(std::string("  ") + flag + " "), std::string::npos) << flag;
    }
}

TEST(ProgramOptions, SizeTakesWidthByHeightInPixels) {
    auto r = host::parseProgramOptions({"--size", "1000x600"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->width, 1000);
    EXPECT_EQ(r.options->height, 600);
    // Zero stands for "not given", which is why a width of 0 cannot be accepted from the command
    // line.
    EXPECT_EQ(host::parseProgramOptions({}).options->width, 0) << "no --size: the default size";
    // These cover a missing part, a zero or negative width, a third part, letters and a width that
    // is too large. "0x600" is read as width 0 by height 600, not as a hexadecimal number.
    for (const char* bad : {"1000", "x600", "1000x", "0x600", "-5x600", "1000x600x2", "axb", "99999x600"}) {
        auto w = host::parseProgramOptions({"--size", bad});
        EXPECT_FALSE(w.options) << bad;
        EXPECT_NE(w.error.find("--size"), std::string::npos) << bad;
    }
}

TEST(ProgramOptions, NumbersAtTheEndsOfTheirRanges) {
    struct Case {
        Args args;
        // A case that does not pass --frames expects -1, the default, which keeps "not given"
        // apart from an explicit 0. Leading zeros do not change the base: "007" is 7.
        int frames;
        std::uint64_t seed;
    } cases[] = {
        {{"--frames", "0"}, 0, 0},
        {{"--frames", "2147483647"}, INT_MAX, 0},
        {{"--seed", "18446744073709551615"}, -1, UINT64_MAX},
        {{"--seed", "0", "--frames", "007"}, 7, 0},
    };
    for (const Case& c : cases) {
        auto r = host::parseProgramOptions(c.args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->frames, c.frames);
        EXPECT_EQ(r.options->seed, c.seed);
    }
}

TEST(ProgramOptions, AValueThatLooksLikeAFlagIsGivenAsAPath) {
    // The leading "./" keeps the value from starting with dashes, so it is not refused as a flag.
    // It is stored as typed, and the flag behind it is still parsed.
    auto r = host::parseProgramOptions({"--data-dir", "./--odd", "--headless"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->dataDir, "./--odd");
    EXPECT_TRUE(r.options->headless);
}

TEST(ProgramOptions, AnUnknownOptionIsQuotedWithItsControlBytesEscaped) {
    struct Case {
        const char* arg;
        // The doubled backslashes make this the printable form: the single escape byte in the
        // argument has to come out as the four characters \x1b, and a newline as \n.
        const char* error;
    } cases[] = {
        {"--\x1b]0;owned\x07", "unknown option '--\\x1b]0;owned\\x07'"},
        {"--a\nb", "unknown option '--a\\nb'"},
        {"--\xe9", "unknown option '--\\xe9'"},
    };
    for (const Case& c : cases) {
        auto r = host::parseProgramOptions({c.arg});
        EXPECT_FALSE(r.options) << c.error;
        // The whole message is compared, not a fragment as in the table of refused command lines,
        // so a raw control byte anywhere in it fails the test.
        EXPECT_EQ(r.error, c.error);
    }
}

}  // namespace
