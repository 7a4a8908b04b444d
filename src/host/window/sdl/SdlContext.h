// The GL context the SDL window asks for: OpenGL 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2)
// in the browser. Private to the window backend.
#pragma once

namespace host::sdl {

// Sets the context version and profile attributes before the window is created.
void requestContextAttributes();
// For messages: "OpenGL 3.3 core" or "WebGL 2".
const char* contextName();
// True where the page's canvas is the display (the browser): there is always one to draw on.
bool displayIsAlwaysThere();

}  // namespace host::sdl
