// OpenGL 3.3 core declarations for the GL backend's .cpp files only; never include from a header
// that the layers above see. Functions resolve through the GL dispatch library the build links.
// The web build draws through WebGL 2, whose declarations are the OpenGL ES 3.0 headers; the
// backend uses only the calls both have.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

namespace host::gl {
// The first line of every shader: GLSL 3.30 core on the desktop, GLSL ES 3.00 on the web.
const char* shaderHeader();
// The context version the backend needs, as major * 10 + minor (33, or 30 for OpenGL ES), and its
// name for messages ("OpenGL 3.3").
int requiredVersion();
const char* requiredVersionName();
}  // namespace host::gl
