/*
 * Startup work for the device: initialize() takes one reading of the system information, logs it
 * as a single text and passes model and name on to setPerformanceAdaptation(). That method
 * compares both in lower case with three lists of fragments, and the first hit sets the world's
 * target frame rate and ends the search. Without a hit the target is left untouched.
 */
#include "services/DeviceManager.h"

#include <fmt/format.h>

#include <cctype>

#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/device/SystemInfo.h"
#include "host/scene/World.h"

HOST_REGISTER_COMPONENT(Vantor::DeviceManager, "DeviceManager", "Vantor::DeviceManager");

namespace Vantor {

namespace {
constexpr int kAdaptedFrameRate = 30;

// The cast matters: std::tolower is undefined for negative values other than EOF, which bytes
// above 127 become where char is signed.
std::string lowered(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::string DeviceManager::deviceInfoBlock(const host::SystemInfo& i) {
    std::string b;
    b += "*******************\n";
    b += "*** Device Info ***\n";
    b += "Device Model: " + i.deviceModel + "\n";
    b += "Device Name: " + i.deviceName + "\n";
    b += "Device Unique Identifier: " + i.deviceUniqueIdentifier + "\n";
    b += "*** Graphics Info ***\n";
    b += "Graphics Device Name: " + i.graphicsDeviceName + "\n";
    b += "Graphics Device Type: " + i.graphicsDeviceType + "\n";
    b += fmt::format("Graphics Memory Size: {0}\n", i.graphicsMemorySize);
    b += fmt::format("Graphics Shader Level: {0}\n", i.graphicsShaderLevel);
    b += fmt::format("Max Texture Size Model: {0}\n", i.maxTextureSize);
    b += "*** Processor Info ***\n";
    b += fmt::format("Processor Frequency: {0}\n", i.processorFrequency);
    b += fmt::format("Processor Count: {0}\n", i.processorCount);
    b += "Processor Type: " + i.processorType + "\n";
    b += fmt::format("System Memory Size Model: {0}\n", i.systemMemorySize);
    b += "*******************\n";
    return b;
}

void DeviceManager::initialize() {
    host::SystemInfo info = host::SystemInfo::read();
    host::Log::info(deviceInfoBlock(info));
    setPerformanceAdaptation(info.deviceModel, info.deviceName);
}

void DeviceManager::setPerformanceAdaptation(const std::string& deviceModel, const std::string& deviceName) {
    std::string model = lowered(deviceModel);
    std::string name = lowered(deviceName);
    // The list order has no effect on the result, since a hit in any of the three sets the same
    // rate.
    for (const auto* list :
         {&_halfTextureQualityDeviceList, &_quarterTextureQualityDeviceList, &_eighthTextureQualityDeviceList}) {
        for (const std::string& entry : *list) {
            std::string e = lowered(entry);
            // An entry may sit anywhere in the text: "Tab A" becomes "tab a" and is found in the
            // model "XTab A7". One hit in either model or name is enough.
            if (model.find(e) == std::string::npos && name.find(e) == std::string::npos) continue;
            world().time().targetFrameRate = kAdaptedFrameRate;
            host::Log::info("[DeviceManager::setPerformanceAdaptation] 30 FPS Set. Device Model: " + model);
            return;
        }
    }
}

}  // namespace Vantor
