/*
 * Reads name, type, shader level and limits of the graphics device from the current OpenGL
 * context. readGraphicsFacts() starts from the null device's facts and returns them unchanged if
 * video is not initialised, no context is current or the renderer string is empty.
 */
#include "host/device/GraphicsInfo.h"

#include <SDL.h>

#include <cctype>

#include "host/render/gl/GL.h"

namespace host {

namespace {
// Memory queries of two vendor extensions; core GL has none.
constexpr GLenum kGpuMemoryInfoTotalNVX = 0x9048;  // GL_NVX_gpu_memory_info, KB
constexpr GLenum kTextureFreeMemoryATI = 0x87FC;   // GL_ATI_meminfo, KB (free, the best it says)

std::string text(GLenum name) {
    const GLubyte* s = glGetString(name);
    // glGetString returns null on error; that becomes an empty string.
    return s ? reinterpret_cast<const char*>(s) : "";
}

bool hasExtension(const char* wanted) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const GLubyte* e = glGetStringi(GL_EXTENSIONS, GLuint(i));
        if (e && std::string_view(reinterpret_cast<const char*>(e)) == wanted) return true;
    }
    return false;
}
}  // namespace

int shaderLevelOf(const std::string& v) {
    for (std::size_t i = 0; i + 2 < v.size(); ++i) {
        // Needs digit, dot, digit with no digit before them, so "4.50" gives 45 and "OpenGL ES
        // GLSL ES 3.00" gives 30, while "14.5" does not match.
        if (std::isdigit(static_cast<unsigned char>(v[i])) && v[i + 1] == '.' &&
            std::isdigit(static_cast<unsigned char>(v[i + 2])) &&
            (i == 0 || !std::isdigit(static_cast<unsigned char>(v[i - 1]))))
            return (v[i] - '0') * 10 + (v[i + 2] - '0');
    }
    return 0;
}

GraphicsFacts readGraphicsFacts() {
    GraphicsFacts facts;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GL_GetCurrentContext()) return facts;
    std::string renderer = text(GL_RENDERER);
    if (renderer.empty()) return facts;
    glGetError();  // clear what others left
    facts.deviceName = renderer;
    facts.deviceType = text(GL_VERSION).rfind("OpenGL ES", 0) == 0 ? "OpenGLES3" : "OpenGLCore";
    facts.shaderLevel = shaderLevelOf(text(GL_SHADING_LANGUAGE_VERSION));
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    facts.maxTextureSize = maxTexture;
    // Four slots because the ATI query writes four values; only the first is used. Without either
    // extension it stays 0, and so does memoryMB.
    GLint kb[4] = {0, 0, 0, 0};
    if (hasExtension("GL_NVX_gpu_memory_info"))
        glGetIntegerv(kGpuMemoryInfoTotalNVX, kb);
    else if (hasExtension("GL_ATI_meminfo"))
        glGetIntegerv(kTextureFreeMemoryATI, kb);
    facts.memoryMB = kb[0] / 1024;
    glGetError();
    return facts;
}

}  // namespace host
