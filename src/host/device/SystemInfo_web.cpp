// The browser's machine facts: the user agent stands for the model, the page's host for the name,
// and the browser's processor count. A page has no machine id, so the identifier is unsupported.
#include <emscripten.h>

#include <SDL.h>

#include <string>

#include "host/device/GraphicsInfo.h"
#include "host/device/SystemInfo.h"

namespace host {

namespace {
// The text of a fixed script of ours (never of outside input), evaluated in the page.
std::string fromPage(const char* script) {
    const char* text = emscripten_run_script_string(script);
    std::string out = text ? text : "";
    return out.empty() ? std::string(SystemInfo::kUnsupportedIdentifier) : out;
}
}  // namespace

std::string deriveDeviceIdentifier(std::string_view, std::string_view) {
    return std::string(SystemInfo::kUnsupportedIdentifier);
}

SystemInfo SystemInfo::read() {
    SystemInfo info;
    info.deviceModel = fromPage("String(navigator.userAgent || '')");
    info.deviceName = fromPage("String(location.hostname || '')");
    info.processorCount = EM_ASM_INT({ return navigator.hardwareConcurrency || 1; });
    info.deviceUniqueIdentifier = std::string(kUnsupportedIdentifier);
    GraphicsFacts gl = readGraphicsFacts();
    info.graphicsDeviceName = gl.deviceName;
    info.graphicsDeviceType = gl.deviceType;
    info.graphicsMemorySize = gl.memoryMB;
    info.graphicsShaderLevel = gl.shaderLevel;
    info.maxTextureSize = gl.maxTextureSize;
    info.processorType = std::string(kUnsupportedIdentifier);
    info.systemMemorySize = SDL_GetSystemRAM();
    return info;
}

}  // namespace host
