// The window's size and position as the player left it, kept in the preference store under
// "Window_X", "Window_Y", "Window_Width" and "Window_Height" (screen units).
#pragma once

#include <optional>

#include "host/window/WindowPlacement.h"

namespace host {

struct WindowMemory {
    static std::optional<WindowRect> load();
    // Stores and saves the preference store at once; false when the file could not be written.
    static bool save(const WindowRect& r);
};

}  // namespace host
