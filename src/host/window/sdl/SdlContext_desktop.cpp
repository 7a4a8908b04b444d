/*
 * Stores the desktop context request in SDL's global GL attributes, which take effect only for
 * windows and contexts created afterwards.
 */
#include <SDL.h>

#include "host/window/sdl/SdlContext.h"

namespace host::sdl {

void requestContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

const char* contextName() { return "OpenGL 3.3 core"; }

bool displayIsAlwaysThere() { return false; }

}  // namespace host::sdl
