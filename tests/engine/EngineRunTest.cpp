// The hatchway program end to end: headless runs with and without a screenshot, and the fallback
// to headless when no display can be reached.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RunCommand.h"
#include "TempDir.h"
#include "host/render/Image.h"

namespace {

using testing_support::RunResult;

RunResult runProgram(const std::string& arguments, const std::string& environment = {}) {
    return testing_support::runCommand(environment + " \"" + HATCHWAY_BINARY + "\" " + arguments);
}

class EngineRun : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir.file(name); }
    TempDir dir;
};

TEST_F(EngineRun, HeadlessScreenshotShowsTheScene) {
    std::string shot = path("shot.png");
    RunResult r =
        runProgram("--headless --frames 5 --scene RenderDemo --data-dir " + path("data") + " --screenshot " + shot);
    ASSERT_EQ(r.status, 0) << r.output;
    host::Image image;
    ASSERT_TRUE(host::Image::load(shot, image));
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
    // Sky at the top, the green ground at the bottom: not a flat fill.
    const uint8_t* top = &image.rgba[(10 * 540 + 270) * 4];
    const uint8_t* bottom = &image.rgba[(940 * 540 + 270) * 4];
    EXPECT_GT(int(top[2]), int(top[1]));        // lavender sky: more blue than green
    EXPECT_GT(int(bottom[1]), int(bottom[2]));  // green ground
}

TEST_F(EngineRun, HeadlessWithoutScreenshotRunsItsFrames) {
    RunResult r = runProgram("--headless --frames 3 --scene RenderDemo --data-dir " + path("data"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output.find("No display available"), std::string::npos);
}

TEST_F(EngineRun, WithoutADisplayTheProgramSaysSoAndRunsHeadless) {
    RunResult r =
        runProgram("--frames 3 --scene RenderDemo --data-dir " + path("data"), "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("No display available: running headless.\n"), std::string::npos) << r.output;
}

TEST_F(EngineRun, AMissingSceneFails) {
    EXPECT_EQ(runProgram("--headless --frames 1 --scene NoSuchScene --data-dir " + path("data")).status, 1);
}

}  // namespace
