// OpenGL 3.3 core declarations for the GL backend's .cpp files only; never include from a header
// that the layers above see. Functions resolve through the GL dispatch library the build links.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
