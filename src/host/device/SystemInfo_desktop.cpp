// The desktop's machine facts: DMI, the host name, /etc/machine-id (only ever through a keyed hash),
// /proc/cpuinfo and SDL.
#include "host/device/SystemInfo.h"

#include <unistd.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <thread>

#include "host/core/Sha256.h"
#include "host/device/GraphicsInfo.h"
#include "host/files/Files.h"

namespace host {

namespace {

// An unreadable file gives an empty string. Without a line end, find returns npos and substr takes
// the whole text.
std::string firstLineOf(const std::string& path) {
    auto text = Files::readAll(path);
    if (!text) return {};
    std::string_view v = *text;
    return std::string(trimBlanks(v.substr(0, v.find('\n'))));
}

std::string orUnsupported(std::string s) { return s.empty() ? std::string(SystemInfo::kUnsupportedIdentifier) : s; }

std::string hostName() {
    // The buffer starts zeroed and its last byte is withheld from gethostname, so the text stays
    // terminated even if a long name is cut.
    std::array<char, 256> buffer{};
    if (::gethostname(buffer.data(), buffer.size() - 1) != 0) return {};
    return buffer.data();
}

}  // namespace

std::string deriveDeviceIdentifier(std::string_view machineId, std::string_view applicationName) {
    // Trimmed before hashing, because the file's final line end would otherwise become part of the
    // key and change the identifier.
    std::string_view key = trimBlanks(machineId);
    if (key.empty()) return std::string(SystemInfo::kUnsupportedIdentifier);
    const Sha256Digest mac = hmacSha256(key, applicationName);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Uses 16 bytes of the digest, high half first, so a byte 0xA7 becomes "a7" and the result has
    // 32 characters.
    for (unsigned i = 0; i < 16; ++i) {
        out += kHex[mac[i] >> 4];
        out += kHex[mac[i] & 15];
    }
    return out;
}

SystemInfo SystemInfo::read() {
    SystemInfo info;
    info.deviceModel = orUnsupported(firstLineOf("/sys/class/dmi/id/product_name"));
    info.deviceName = orUnsupported(hostName());
    auto machineId = Files::readAll("/etc/machine-id");
    // An unreadable id file becomes an empty key, which yields kUnsupportedIdentifier instead of a
    // hash that many machines would share.
    info.deviceUniqueIdentifier = deriveDeviceIdentifier(machineId ? *machineId : std::string{}, kApplicationId);

    GraphicsFacts gl = readGraphicsFacts();
    info.graphicsDeviceName = gl.deviceName;
    info.graphicsDeviceType = gl.deviceType;
    info.graphicsMemorySize = gl.memoryMB;
    info.graphicsShaderLevel = gl.shaderLevel;
    info.maxTextureSize = gl.maxTextureSize;

    CpuFacts cpu;
    if (auto text = Files::readAll("/proc/cpuinfo")) cpu = parseCpuInfo(*text);
    info.processorFrequency = cpu.frequencyMHz;
    // Falls back to the standard library when no processor entry was parsed; hardware_concurrency
    // may itself return 0.
    info.processorCount = cpu.count > 0 ? cpu.count : int(std::thread::hardware_concurrency());
    info.processorType = orUnsupported(cpu.type);
    info.systemMemorySize = SDL_GetSystemRAM();
    return info;
}

}  // namespace host
