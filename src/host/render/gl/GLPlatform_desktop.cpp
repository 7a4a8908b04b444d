/*
 * Supplies the desktop build's GLSL header and its required OpenGL version, 3.3.
 */
#include "host/render/gl/GL.h"

namespace host::gl {

const char* shaderHeader() { return "#version 330 core\nprecision highp float;\n"; }

int requiredVersion() { return 33; }
const char* requiredVersionName() { return "OpenGL 3.3"; }

}  // namespace host::gl
