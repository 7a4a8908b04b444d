/*
 * Turns one SDL event at a time into at most one WindowEvent, appended to the caller's list.
 * Pointer and touch positions both end up in drawable pixels, though SDL delivers them in
 * different units. The controller cases also keep the caller's Gamepads up to date: an added
 * device puts a handle and a centred stick there, axis events update that stick, and removal drops
 * both. The handles stay open between calls, so the owner must run closeAll() before SDL's
 * controller subsystem shuts down.
 */
#include "host/window/sdl/SdlEvents.h"

#include <algorithm>

namespace host::sdl {

namespace {
// SDL counts left 1, middle 2, right 3, while events use left 0, right 1, middle 2, so right and
// middle change places. Further buttons move down by one (SDL's 4 becomes 3), which keeps them
// clear of the first three.
int mouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return sdlButton - 1;
    }
}

// The raw range is lopsided: -32768 / 32767 lies slightly below -1, and the clamp brings it back
// to exactly -1.
float axisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

WindowEvent make(WindowEventType type) {
    WindowEvent ev;
    ev.type = type;
    return ev;
}

void windowEvent(const SDL_WindowEvent& w, std::vector<WindowEvent>& out) {
    switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back(make(WindowEventType::FocusGained));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.push_back(make(WindowEventType::FocusLost));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            out.push_back(make(WindowEventType::Hidden));
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            out.push_back(make(WindowEventType::Shown));
            break;
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back(make(WindowEventType::Quit));
            break;
        default:
            break;  // SIZE_CHANGED is handled by the window, which knows the drawable size
    }
}
}  // namespace

// Handles are closed before the maps are cleared, since the map holds the pointers needed to close
// them. Both maps share their ids and are emptied together, so a second call does nothing.
void Gamepads::closeAll() {
    for (auto& [id, pad] : open) SDL_GameControllerClose(pad);
    open.clear();
    sticks.clear();
}

void translate(const SDL_Event& e, Uint32 windowId, Vec2 scale, Vec2 drawable, Gamepads& pads,
               std::vector<WindowEvent>& out) {
    switch (e.type) {
        case SDL_QUIT:
            out.push_back(make(WindowEventType::Quit));
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            out.push_back(make(WindowEventType::Hidden));
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.push_back(make(WindowEventType::Shown));
            break;
        case SDL_WINDOWEVENT:
            // Window events carry the id of their window; those of any other window are dropped.
            if (e.window.windowID == windowId) windowEvent(e.window, out);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events too; their mouse copies would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            WindowEvent ev =
                make(e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseDown : WindowEventType::MouseUp);
            ev.button = mouseButton(e.button.button);
            // Mouse positions come in window coordinates. With a scale of 2, a click at 100, 50
            // becomes 200, 100 in the drawable.
            ev.position = {static_cast<float>(e.button.x) * scale.x, static_cast<float>(e.button.y) * scale.y};
            out.push_back(ev);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            WindowEvent ev = make(WindowEventType::MouseMove);
            ev.position = {static_cast<float>(e.motion.x) * scale.x, static_cast<float>(e.motion.y) * scale.y};
            ev.delta = {static_cast<float>(e.motion.xrel) * scale.x, static_cast<float>(e.motion.yrel) * scale.y};
            out.push_back(ev);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            WindowEvent ev = make(WindowEventType::MouseWheel);
            // With flipped scrolling SDL reports the wheel amounts with the opposite sign;
            // multiplying by -1 gives both modes the same direction.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            ev.delta = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
            out.push_back(ev);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            WindowEvent ev = make(e.type == SDL_FINGERDOWN ? WindowEventType::FingerDown
                                  : e.type == SDL_FINGERUP ? WindowEventType::FingerUp
                                                           : WindowEventType::FingerMove);
            ev.fingerId = static_cast<int64_t>(e.tfinger.fingerId);
            // Finger coordinates are fractions of the window, so they are multiplied by the
            // drawable size, not by `scale`: 0.5 on a drawable 1080 wide gives 540.
            ev.position = {e.tfinger.x * drawable.x, e.tfinger.y * drawable.y};
            ev.delta = {e.tfinger.dx * drawable.x, e.tfinger.dy * drawable.y};
            out.push_back(ev);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            WindowEvent ev = make(e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp);
            // SDL gives an empty name for a key it cannot name; such presses and releases are
            // dropped below, because the name is what identifies the key in the event.
            ev.key = SDL_GetKeyName(e.key.keysym.sym);
            ev.repeat = e.key.repeat != 0;
            if (!ev.key.empty()) out.push_back(ev);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // Here `which` is a device index, valid for opening only. The removal, axis and button
            // events carry the joystick instance id instead, so that id is read from the opened
            // pad and used as the map key.
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) break;
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (pads.open.contains(id)) {
                // SDL counts the opens of a controller, so this close only gives back the extra
                // one and the stored handle stays valid.
                SDL_GameControllerClose(pad);  // the same pad reported twice; keep one handle
                break;
            }
            pads.open[id] = pad;
            pads.sticks[id] = {};
            WindowEvent ev = make(WindowEventType::GamepadAdded);
            ev.gamepad = id;
            out.push_back(ev);
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // A pad that was never stored, for instance because opening it failed, leaves here, so
            // GamepadRemoved is sent only for a pad that was announced with GamepadAdded.
            auto it = pads.open.find(e.cdevice.which);
            if (it == pads.open.end()) break;
            SDL_GameControllerClose(it->second);
            pads.open.erase(it);
            pads.sticks.erase(e.cdevice.which);
            WindowEvent ev = make(WindowEventType::GamepadRemoved);
            ev.gamepad = e.cdevice.which;
            out.push_back(ev);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Only the left stick is passed on; the right stick and the triggers also arrive as
            // axis events and are ignored.
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            // SDL reports one axis per event, but a WindowEvent carries the whole stick, so the
            // other axis comes from the last reading. X at 16384 and then Y at -32767 sends about
            // 0.5, 0 and then 0.5, 1.
            Vec2& stick = pads.sticks[e.caxis.which];
            // The pad reports y down; the game's stick has y up like its joystick.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stick.x = axisValue(e.caxis.value);
            else
                stick.y = -axisValue(e.caxis.value);
            WindowEvent ev = make(WindowEventType::GamepadAxis);
            ev.stick = stick;
            ev.gamepad = e.caxis.which;
            out.push_back(ev);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            WindowEvent ev = make(e.type == SDL_CONTROLLERBUTTONDOWN ? WindowEventType::GamepadButtonDown
                                                                     : WindowEventType::GamepadButtonUp);
            ev.button = e.cbutton.button;
            // SDL returns null for a button it has no name for, and a string must not be built
            // from null. The event is still sent, with an empty key and SDL's own button number.
            const char* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            ev.key = name ? name : "";
            ev.gamepad = e.cbutton.which;
            out.push_back(ev);
            break;
        }
        default:
            break;
    }
}

}  // namespace host::sdl
