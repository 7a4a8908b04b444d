// Facts about the machine the game runs on, for diagnostics and device adaptation: model and name,
// an identifier for this application on this machine, the graphics device of the current OpenGL
// context, the processor and the system memory. Read from the operating system (DMI, host name,
// /etc/machine-id, /proc/cpuinfo), SDL and the GL driver; depends on nothing above the host.
#pragma once

#include <string>
#include <string_view>

namespace host {

struct SystemInfo {
    // What a fact the platform does not give reads as.
    static constexpr std::string_view kUnsupportedIdentifier = "n/a";

    std::string deviceModel;             // DMI product name
    std::string deviceName;              // host name
    std::string deviceUniqueIdentifier;  // derived, never the raw machine id (deriveDeviceIdentifier)
    std::string graphicsDeviceName;      // GL_RENDERER; "Null Device" without a GL context
    std::string graphicsDeviceType;      // "OpenGLCore", "OpenGLES3", or "Null" without a context
    int graphicsMemorySize = 0;          // MB; 0 when the driver does not say
    int graphicsShaderLevel = 0;         // shading-language version as major * 10 + minor (4.50 -> 45)
    int maxTextureSize = 0;              // pixels
    int processorFrequency = 0;          // MHz
    int processorCount = 0;
    std::string processorType;  // "model name" of /proc/cpuinfo
    int systemMemorySize = 0;   // MB

    // Reads every fact now. The graphics facts come from the OpenGL context current on this
    // thread, when there is one.
    static SystemInfo read();
};

// The application's name in derived identifiers: the same on every run of the program.
inline constexpr std::string_view kApplicationId = "hatchway";

// An identifier of this machine for one application: the first 128 bits, in lower-case hex, of
// HMAC-SHA256 keyed with the machine id over the application's name (the scheme systemd
// recommends for application-specific ids). The machine id itself cannot be recovered from it,
// and other applications get unrelated values. Surrounding white space of the id is ignored; an
// empty id gives kUnsupportedIdentifier.
std::string deriveDeviceIdentifier(std::string_view machineId, std::string_view applicationName);

struct CpuFacts {
    int count = 0;
    int frequencyMHz = 0;  // of the first processor, rounded
    std::string type;      // of the first processor
};

// `s` without leading and trailing blanks (spaces, tabs, line ends), as the system's text files
// surround their values.
std::string_view trimBlanks(std::string_view s);

// The facts of /proc/cpuinfo text: processors are the "processor" entries.
CpuFacts parseCpuInfo(std::string_view text);

}  // namespace host
