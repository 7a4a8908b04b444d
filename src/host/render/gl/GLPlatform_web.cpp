/*
 * Supplies the web build's GLSL ES header and its required version, OpenGL ES 3.0.
 */
#include "host/render/gl/GL.h"

namespace host::gl {

const char* shaderHeader() { return "#version 300 es\nprecision highp float;\nprecision highp int;\n"; }

int requiredVersion() { return 30; }
const char* requiredVersionName() { return "OpenGL ES 3.0"; }

}  // namespace host::gl
