// The graphics device as the OpenGL context current on this thread reports it. Internal to the
// device facts (SystemInfo.h).
#pragma once

#include <string>

namespace host {

struct GraphicsFacts {
    std::string deviceName = "Null Device";
    std::string deviceType = "Null";
    int memoryMB = 0;
    int shaderLevel = 0;
    int maxTextureSize = 0;
};

// The null device's facts when no GL context is current.
GraphicsFacts readGraphicsFacts();

// Shader level of a GL_SHADING_LANGUAGE_VERSION string ("4.50 ...", "OpenGL ES GLSL ES 3.00"):
// major * 10 + the first digit of minor; 0 when there is no version in it.
int shaderLevelOf(const std::string& glslVersion);

}  // namespace host
