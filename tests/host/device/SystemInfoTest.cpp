// Device facts: parsing the processor list, the derived device identifier, the shader level, the
// facts of this machine, and internet reachability from the interface list.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "host/context/EngineContext.h"
#include "host/device/GraphicsInfo.h"
#include "host/device/NetworkReachability.h"
#include "host/device/SystemInfo.h"
#include "host/files/Files.h"

namespace host_tests {
namespace {

using host::NetworkReachability;

// The count comes from the processor entries, while model and frequency come from the first entry
// that has them; the later "Other" and 1000 MHz must not replace them.
TEST(CpuInfoTest, CountsProcessorsAndReadsTheFirst) {
    const char* text =
        "processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD EPYC 7B13\ncpu MHz\t\t: 2449.996\n\n"
        "processor\t: 1\nmodel name\t: Other\ncpu MHz\t\t: 1000.000\n\n"
        "processor\t: 2\nmodel name\t: Other\n";
    host::CpuFacts f = host::parseCpuInfo(text);
    EXPECT_EQ(f.count, 3);
    EXPECT_EQ(f.type, "AMD EPYC 7B13");
    // Rounded to the nearest whole number: 2449.996 gives 2450, where truncation would give 2449.
    EXPECT_EQ(f.frequencyMHz, 2450);

    // A list without model or frequency lines still counts its processors and leaves the other
    // facts at 0 and empty.
    host::CpuFacts arm = host::parseCpuInfo("processor : 0\nBogoMIPS : 48.00\n\nprocessor : 1\n");
    EXPECT_EQ(arm.count, 2);
    EXPECT_EQ(arm.frequencyMHz, 0);
    EXPECT_EQ(arm.type, "");
    // A value that is no number and a line without a colon are both passed over without failing.
    host::CpuFacts junk = host::parseCpuInfo("cpu MHz : nonsense\nno colon here\n");
    EXPECT_EQ(junk.count, 0);
    EXPECT_EQ(junk.frequencyMHz, 0);
}

TEST(DeviceIdentifierTest, DerivedFromTheMachineIdNeverTheIdItself) {
    const std::string id = "4f0a9b2c6d8e4a1bb3c5d7e9f1a2b3c4";
    std::string derived = host::deriveDeviceIdentifier(id, "hatchway");
    // 16 bytes written as two hex digits each.
    EXPECT_EQ(derived.size(), 32u);
    EXPECT_EQ(derived.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(derived, id);
    // Not even the first eight characters of the machine id may show up in the result.
    EXPECT_EQ(derived.find(id.substr(0, 8)), std::string::npos);
    EXPECT_EQ(derived, host::deriveDeviceIdentifier(id + "\n", "hatchway"));  // the file's line break
    EXPECT_NE(derived, host::deriveDeviceIdentifier(id, "another-program"));
    // Differs from id in the first digit alone, which must be enough to change the result.
    EXPECT_NE(derived, host::deriveDeviceIdentifier("5f0a9b2c6d8e4a1bb3c5d7e9f1a2b3c4", "hatchway"));
    // An id that is blank after trimming yields the fixed text instead of a hash that every such
    // machine would share.
    EXPECT_EQ(host::deriveDeviceIdentifier(" \n", "hatchway"), "n/a");
    // HMAC-SHA256 keyed "k" over "hatchway", first 16 bytes: the scheme is fixed, so an id stays
    // the same across versions of the program.
    EXPECT_EQ(host::deriveDeviceIdentifier("k", "hatchway"), "160969530bc5cc3b7ec199795f3c2d0a");
}

// The level is the major version times ten plus the first minor digit: "4.50" gives 4 * 10 + 5 =
// 45. Words before or after the number are skipped, and text without a version gives 0.
TEST(ShaderLevelTest, FromTheShadingLanguageVersion) {
    EXPECT_EQ(host::shaderLevelOf("4.50"), 45);
    EXPECT_EQ(host::shaderLevelOf("3.30 NVIDIA via Cg compiler"), 33);
    EXPECT_EQ(host::shaderLevelOf("OpenGL ES GLSL ES 3.00"), 30);
    EXPECT_EQ(host::shaderLevelOf(""), 0);
}

TEST(SystemInfoTest, ThisMachinesFacts) {
    host::SystemInfo info = host::SystemInfo::read();
    int processors = 0;
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);)
        if (line.rfind("processor", 0) == 0) ++processors;
    // Where the processor list cannot be read or has no such lines, the exact comparison is
    // skipped and the check for a positive count below still applies.
    if (processors > 0) {
        EXPECT_EQ(info.processorCount, processors);
    }
    EXPECT_GT(info.processorCount, 0);
    EXPECT_GT(info.systemMemorySize, 0);
    EXPECT_FALSE(info.deviceModel.empty());
    EXPECT_FALSE(info.deviceName.empty());
    // No GL context in this program: the null device.
    EXPECT_EQ(info.graphicsDeviceName, "Null Device");
    EXPECT_EQ(info.graphicsDeviceType, "Null");
    if (auto machineId = host::Files::readAll("/etc/machine-id")) {
        // The raw id is cut at its line break, since with the break left on, the inequality below
        // would hold even if the id were passed through unchanged.
        std::string raw = machineId->substr(0, machineId->find('\n'));
        EXPECT_NE(info.deviceUniqueIdentifier, raw);
        // Takes the file's content uncut, because the derivation trims it itself.
        EXPECT_EQ(info.deviceUniqueIdentifier, host::deriveDeviceIdentifier(*machineId, host::kApplicationId));
    }
}

TEST(ReachabilityTest, OnlyARunningNonLoopbackInterfaceWithAnAddressCounts) {
    struct Case {
        const char* name;
        // The four flags after the name stand, as the cases show, for up, running, loopback and
        // having an address.
        std::vector<host::NetworkInterface> interfaces;
        NetworkReachability expected;
    };
    // Each failing Ethernet case leaves out a condition that the last case meets, so dropping a
    // check from the rule breaks a case by name. Loopback passes the other three conditions and
    // still does not count.
    const Case cases[] = {
        {"none", {}, NetworkReachability::NotReachable},
        {"loopback only", {{"lo", true, true, true, true}}, NetworkReachability::NotReachable},
        {"down", {{"eth0", false, false, false, true}}, NetworkReachability::NotReachable},
        {"up without link", {{"eth0", true, false, false, true}}, NetworkReachability::NotReachable},
        {"up without address", {{"eth0", true, true, false, false}}, NetworkReachability::NotReachable},
        {"up",
         {{"lo", true, true, true, true}, {"eth0", true, true, false, true}},
         NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases) EXPECT_EQ(host::reachabilityOf(c.interfaces), c.expected) << c.name;
    // The real list can be read (this machine has at least loopback).
    EXPECT_FALSE(host::listNetworkInterfaces().empty());
}

// The source belongs to the current context, so each setSource call needs a Scope in force. The
// inner block ends the scope of a before that of b begins.
TEST(ReachabilityTest, ATestSourceHoldsForItsContextOnly) {
    host::EngineContext a, b;
    {
        host::EngineContext::Scope scope(a);
        host::Reachability::setSource(std::make_shared<host::FixedReachability>(NetworkReachability::NotReachable));
        EXPECT_EQ(host::Reachability::internetReachability(), NetworkReachability::NotReachable);
    }
    host::EngineContext::Scope scope(b);
    auto fixed = std::make_shared<host::FixedReachability>(NetworkReachability::ReachableViaCarrierDataNetwork);
    host::Reachability::setSource(fixed);
    EXPECT_EQ(host::Reachability::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // A null source goes back to the machine's real interfaces, so the expected value is computed
    // from the live list instead of being fixed.
    host::Reachability::setSource(nullptr);
    EXPECT_EQ(host::Reachability::internetReachability(), host::reachabilityOf(host::listNetworkInterfaces()));
}

}  // namespace
}  // namespace host_tests
