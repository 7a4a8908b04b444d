// Device adaptation and diagnostics: the device-list matching, the device block, the stopwatch
// lines and the frame counter.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "HeadlessWorld.h"
#include "host/context/EngineContext.h"
#include "host/device/SystemInfo.h"
#include "services/Benchmark.h"
#include "services/DeviceManager.h"
#include "services/FrameCounter.h"

namespace services_tests {
namespace {

using Vantor::Benchmark;
using Vantor::DeviceManager;

// Checks device adaptation, the device report, the stopwatch and the frame counter by what they
// leave behind: the target frame rate, log lines and returned numbers. The device tests start from
// a rate of 60, so a drop to 30 shows that a list entry matched. Stopwatch tests open an engine
// context before they capture the log, and a watch has to be started under a name before stopping
// it gives a time. The frame count belongs to the engine context in scope, which the last test
// shows by switching between two.
class DeviceManagerTest : public testing_support::HeadlessWorld {
protected:
    DeviceManagerTest() {
        manager = make("Devices")->addComponent<DeviceManager>();
        world().time().targetFrameRate = 60;
    }
    DeviceManager* manager = nullptr;
};

TEST_F(DeviceManagerTest, EntriesMatchModelOrNameInAnyCase) {
    struct Case {
        const char* name;
        std::vector<std::string> half, quarter, eighth;
        const char* model;
        const char* device;
        bool adapted;
    };
    // An entry matches when it occurs anywhere in the model or the name, whatever the case:
    // "GALAXY J2" is found in "Samsung Galaxy J2 Prime", and "office" in the name "Office-PC"
    // although the model does not contain it. The three lists are tried separately, as each has
    // the same effect on the frame rate.
    const std::vector<Case> cases = {
        {"capital entry, lower model", {"GALAXY J2"}, {}, {}, "Samsung Galaxy J2 Prime", "phone", true},
        {"matches the name", {}, {"office"}, {}, "Model X", "Office-PC", true},
        {"eighth list", {}, {}, {"nexus"}, "Nexus 4", "n", true},
        {"empty entry matches all", {""}, {}, {}, "anything", "at all", true},
        {"no entry", {}, {}, {}, "anything", "at all", false},
        {"no match", {"pixel"}, {"iphone"}, {"ipad"}, "Galaxy", "phone", false},
    };
    for (const Case& c : cases) {
        // An adapted case leaves the rate at 30, so without this reset a later case that matches
        // nothing would fail.
        world().time().targetFrameRate = 60;
        log().clear();
        manager->_halfTextureQualityDeviceList = c.half;
        manager->_quarterTextureQualityDeviceList = c.quarter;
        manager->_eighthTextureQualityDeviceList = c.eighth;
        manager->setPerformanceAdaptation(c.model, c.device);
        EXPECT_EQ(world().time().targetFrameRate, c.adapted ? 30 : 60) << c.name;
        // The line goes on with the device model, so only its fixed beginning is searched for.
        EXPECT_EQ(log().countContaining("[DeviceManager::setPerformanceAdaptation] 30 FPS Set."), c.adapted ? 1 : 0)
            << c.name;
    }
}

TEST_F(DeviceManagerTest, ADeviceInTwoListsIsAdaptedOnce) {
    // One model matches both lists, "Galaxy" in the first and "J2" in the second, yet a single
    // line may be logged.
    manager->_halfTextureQualityDeviceList = {"Galaxy"};
    manager->_quarterTextureQualityDeviceList = {"J2"};
    manager->setPerformanceAdaptation("Samsung GALAXY J2", "phone");
    EXPECT_EQ(log().lines().size(), 1u);
    // The model is logged in lower case, although it was passed in mixed case.
    EXPECT_EQ(log().lines()[0].text,
              "[DeviceManager::setPerformanceAdaptation] 30 FPS Set. Device Model: samsung galaxy j2");
}

TEST_F(DeviceManagerTest, TheDeviceBlockHasSeventeenLines) {
    // Filled by hand, so the expected text does not depend on the machine running the test.
    host::SystemInfo info;
    info.deviceModel = "Model";
    info.deviceName = "Name";
    info.deviceUniqueIdentifier = "id";
    info.graphicsDeviceName = "GPU";
    info.graphicsDeviceType = "OpenGLCore";
    info.graphicsMemorySize = 1024;
    info.graphicsShaderLevel = 45;
    info.maxTextureSize = 16384;
    info.processorFrequency = 2400;
    info.processorCount = 8;
    info.processorType = "CPU";
    info.systemMemorySize = 16000;
    // Twelve values, three headings and two rules of stars make the seventeen lines. They are
    // compared as one string, so a changed label, order or line break fails the test, including
    // the missing final newline.
    EXPECT_EQ(DeviceManager::deviceInfoBlock(info),
              "*******************\n"
              "*** Device Info ***\n"
              "Device Model: Model\n"
              "Device Name: Name\n"
              "Device Unique Identifier: id\n"
              "*** Graphics Info ***\n"
              "Graphics Device Name: GPU\n"
              "Graphics Device Type: OpenGLCore\n"
              "Graphics Memory Size: 1024\n"
              "Graphics Shader Level: 45\n"
              "Max Texture Size Model: 16384\n"
              "*** Processor Info ***\n"
              "Processor Frequency: 2400\n"
              "Processor Count: 8\n"
              "Processor Type: CPU\n"
              "System Memory Size Model: 16000\n"
              "*******************\n");
}

TEST_F(DeviceManagerTest, InitializeLogsTheBlockOnce) {
    manager->initialize();
    ASSERT_EQ(log().countContaining("*** Device Info ***"), 1);
    EXPECT_EQ(log().lines()[0].level, host::LogLevel::Info);
    EXPECT_EQ(world().time().targetFrameRate, 60);  // this machine is on no list
}

TEST(BenchmarkTest, StopwatchLines) {
    host::EngineContext context;
    host::EngineContext::Scope scope(context);
    testing_support::LogCapture log;
    // Starts at a value other than zero, so the check after the call shows that stop() wrote the
    // result. An unknown name gives zero and no log line.
    std::int64_t elapsed = 5;
    Benchmark::stop("never", elapsed);
    EXPECT_EQ(elapsed, 0);
    EXPECT_TRUE(log.lines().empty());

    Benchmark::start("load");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A second start under the same name is refused and leaves the running watch alone. Had it
    // restarted the watch, the elapsed time would miss the 20 ms slept before it.
    Benchmark::start("load");
    EXPECT_EQ(log.count("[Benchmark::start] Performance watcher with name load already exist."), 1);
    Benchmark::stop("load", elapsed);
    EXPECT_GE(elapsed, 20);  // from the first start
    // One line for the refused start and one for the result; the first start logs nothing.
    ASSERT_EQ(log.lines().size(), 2u);
    const std::string& line = log.lines()[1].text;
    // The seconds read 0.00 because the run is expected to stay below one whole second; the
    // milliseconds carry the detail.
    std::string prefix = "[Benchmark::load] Elapsed Time: 0.00s " + std::to_string(elapsed) + "ms tick: ";
    EXPECT_EQ(line.substr(0, prefix.size()), prefix) << line;
    // Ticks are at least as fine as nanoseconds here: 20 ms must give 20000000 or more. The part
    // of a millisecond cut from `elapsed` can only make the tick count larger.
    EXPECT_GE(std::stoll(line.substr(prefix.size())), elapsed * 1000000);

    Benchmark::stop("load", elapsed);  // removed by the first stop
    EXPECT_EQ(elapsed, 0);
    Benchmark::start("load");  // and can be timed again
    // Still two lines, so neither the stop without a watch nor the new start has logged anything.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(BenchmarkTest, SecondsAreWholeWithTwoDecimals) {
    host::EngineContext context;
    host::EngineContext::Scope scope(context);
    testing_support::LogCapture log;
    Benchmark::start("slow");
    // 1050 ms is one whole second and a bit, so the line must say 1.00 and not 1.05.
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    std::int64_t elapsed = 0;
    Benchmark::stop("slow", elapsed);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("Elapsed Time: 1.00s "), std::string::npos) << log.lines()[0].text;
}

class FrameCounterTest : public testing_support::HeadlessWorld {};

// Reads the count where game code would: inside a frame, in the world's engine context.
class CountProbe : public host::Behaviour {
public:
    std::vector<std::int32_t> seen;

protected:
    // Takes one sample a frame, so five frames give five entries.
    void lateUpdate() override { seen.push_back(Vantor::FrameCounter::frameCount()); }
};

TEST_F(FrameCounterTest, CountsOnePerFrame) {
    host::EngineContext context;
    host::EngineContext::Scope scope(context);
    host::GameObject* go = make("Counter");
    go->addComponent<Vantor::FrameCounter>();
    auto* probe = go->addComponent<CountProbe>();
    frames(5);
    ASSERT_EQ(probe->seen.size(), 5u);
    // Only the differences are checked; the value the count starts from is left open.
    for (std::size_t i = 1; i < probe->seen.size(); ++i) EXPECT_EQ(probe->seen[i], probe->seen[i - 1] + 1);
}

TEST(FrameCounterContextTest, EachEngineContextHasItsOwnCount) {
    host::EngineContext a, b;
    {
        host::EngineContext::Scope scope(a);
        // frameCount() returns a reference into the current context's state, so the addition
        // changes the stored count itself.
        Vantor::FrameCounter::frameCount() += 3;
    }
    host::EngineContext::Scope scope(b);
    EXPECT_EQ(Vantor::FrameCounter::frameCount(), 0);
    // Going back to the first context finds its 3 again, untouched by the look at the second.
    host::EngineContext::Scope back(a);
    EXPECT_EQ(Vantor::FrameCounter::frameCount(), 3);
}

}  // namespace
}  // namespace services_tests
