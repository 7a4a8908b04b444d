#include <gtest/gtest.h>

#include "host/app/ProgramOptions.h"

namespace {

using Args = std::vector<std::string>;

TEST(ProgramOptions, ParsesEveryFlag) {
    auto r = host::parseProgramOptions({"--headless", "--frames", "60", "--data-dir", "D", "--log-file", "F", "--seed",
                                        "7", "--input", "in.txt", "--scene", "Demo", "--autoplay", "--screenshot",
                                        "s.png"});
    ASSERT_TRUE(r.options) << r.error;
    const host::ProgramOptions& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.dataDir, "D");
    EXPECT_EQ(o.logFile, "F");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_TRUE(o.seedSet);
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.scene, "Demo");
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(host::parseProgramOptions({}).options->scene, "Main");
}

TEST(ProgramOptions, RejectsWrongCommandLines) {
    struct Case {
        Args args;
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
    };
    for (const Case& c : cases) {
        auto r = host::parseProgramOptions(c.args);
        EXPECT_FALSE(r.options) << c.fragment;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

TEST(ProgramOptions, AnUnknownOptionIsQuotedWithItsControlBytesEscaped) {
    struct Case {
        const char* arg;
        const char* error;
    } cases[] = {
        {"--\x1b]0;owned\x07", "unknown option '--\\x1b]0;owned\\x07'"},
        {"--a\nb", "unknown option '--a\\nb'"},
        {"--\xe9", "unknown option '--\\xe9'"},
    };
    for (const Case& c : cases) {
        auto r = host::parseProgramOptions({c.arg});
        EXPECT_FALSE(r.options) << c.error;
        EXPECT_EQ(r.error, c.error);
    }
}

}  // namespace
