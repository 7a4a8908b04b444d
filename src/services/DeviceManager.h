// DeviceManager: writes the device-information block to the log and lowers the frame-rate target
// to 30 on devices whose model or name contains an entry of one of its editor lists (any letter
// case). The start-up component calls initialize() once.
#pragma once

#include <boost/describe.hpp>

#include <string>
#include <vector>

#include "host/scene/Behaviour.h"

namespace host {
struct SystemInfo;
}

namespace Vantor {

class DeviceManager : public host::Behaviour {
public:
    void initialize();
    // The 17-line block of `info`, each line ending with a line break.
    static std::string deviceInfoBlock(const host::SystemInfo& info);
    void setPerformanceAdaptation(const std::string& deviceModel, const std::string& deviceName);

    // Fragments of device models or names, set in the editor; all three adapt alike.
    std::vector<std::string> _halfTextureQualityDeviceList;
    std::vector<std::string> _quarterTextureQualityDeviceList;
    std::vector<std::string> _eighthTextureQualityDeviceList;

    BOOST_DESCRIBE_CLASS(DeviceManager, (),
                         (_halfTextureQualityDeviceList, _quarterTextureQualityDeviceList,
                          _eighthTextureQualityDeviceList),
                         (), ())
};

}  // namespace Vantor
