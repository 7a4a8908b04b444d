/*
 * Feeds argument lists straight to host::parseProgramOptions, so no program is started. Each
 * result holds either `options` or, after a refusal, an `error` text. Accepted lines are checked
 * field by field and refused ones by a piece of their message.
 */
#include <gtest/gtest.h>

#include "host/app/ProgramOptions.h"

namespace {

using Args = std::vector<std::string>;

TEST(ProgramOptions, ParsesEveryFlag) {
    // Flags with a value take the following string; --headless and --autoplay stand alone between
    // them.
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
    // An empty command line is accepted too and leaves the defaults in place.
    EXPECT_EQ(host::parseProgramOptions({}).options->scene, "Main");
    EXPECT_EQ(host::parseProgramOptions({}).options->platform, "desktop");
    EXPECT_EQ(host::parseProgramOptions({"--platform", "android:26:es-ES"}).options->platform, "android:26:es-ES");
}

TEST(ProgramOptions, RejectsWrongCommandLines) {
    struct Case {
        Args args;
        // Only a part of the message is compared, enough to show which flag was refused.
        const char* fragment;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--seed", "x"}, "--seed"},
        {{"--data-dir"}, "--data-dir"},
        {{"--screenshot"}, "--screenshot"},
        {{"--platform"}, "--platform"},
        {{"--platform", "android:0"}, "--platform: the API level"},
        {{"--platform", "ios"}, "--platform: 'ios' is not a platform"},
    };
    for (const Case& c : cases) {
        auto r = host::parseProgramOptions(c.args);
        EXPECT_FALSE(r.options) << c.fragment;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

TEST(ProgramOptions, SizeTakesWidthByHeightInPixels) {
    auto r = host::parseProgramOptions({"--size", "1000x600"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->width, 1000);
    EXPECT_EQ(r.options->height, 600);
    EXPECT_EQ(host::parseProgramOptions({}).options->width, 0) << "no --size: the default size";
    // In turn: no separator, a missing width, a missing height, zero, negative, a third number, no
    // digits, and a width that is a positive number but still too large.
    for (const char* bad : {"1000", "x600", "1000x", "0x600", "-5x600", "1000x600x2", "axb", "99999x600"}) {
        auto w = host::parseProgramOptions({"--size", bad});
        EXPECT_FALSE(w.options) << bad;
        EXPECT_NE(w.error.find("--size"), std::string::npos) << bad;
    }
}

}  // namespace
