// Translation of SDL events into WindowEvents. Internal to the SDL window backend.
#pragma once

#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "host/window/WindowEvent.h"

namespace host::sdl {

// Open game controllers by joystick instance id, and the last left-stick reading of each.
struct Gamepads {
    std::unordered_map<SDL_JoystickID, SDL_GameController*> open;
    std::unordered_map<SDL_JoystickID, Vec2> sticks;
    void closeAll();
};

// Translates one SDL event; appends nothing for events of no interest. `scale` converts window
// coordinates to drawable pixels, `drawable` is the drawable size for normalised touch positions.
void translate(const SDL_Event& e, Uint32 windowId, Vec2 scale, Vec2 drawable, Gamepads& pads,
               std::vector<WindowEvent>& out);

}  // namespace host::sdl
