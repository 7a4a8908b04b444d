/*
 * Turns a stream of input actions into per-frame state that game code can query. beginFrame clears
 * the last frame's edges and deltas, then apply folds in actions one at a time and finishes by
 * deriving the primary pointer from the left button and the touches. Buttons, keys and the pointer
 * share press and release, which raise an edge only when the held level really changes. Queries
 * for something unknown return a shared idle value, so callers need no checks.
 */
#include "host/input/Input.h"

#include <algorithm>
#include <cctype>

#include "host/core/Log.h"
#include "host/input/InputSystem.h"
#include "host/scene/World.h"

namespace host {

namespace {

std::string lowerCase(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative char values, which non-ASCII
    // bytes can be.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

const Input& idleInput() {
    static const Input idle;
    return idle;
}

}  // namespace

const Input& Input::current() {
    World* w = World::current();
    return w ? of(*w) : idleInput();
}

const Input& Input::of(const World& world) { return world.input().state(); }

const Touch& Input::getTouch(int index) const {
    static const Touch none;
    return index >= 0 && index < touchCount() ? _touches[std::size_t(index)] : none;
}

// An ended touch is still listed in its last frame, so a release is reported where the finger
// lifted and not at the mouse.
Vec2 Input::pointerPosition() const { return _touches.empty() ? _mousePosition : _touches.front().position; }

const ButtonState& Input::mouseButton(int button) const {
    static const ButtonState none;
    return button >= 0 && button < kMouseButtons ? _mouse[button] : none;
}

const ButtonState& Input::key(std::string_view name) const {
    static const ButtonState none;
    auto it = _keys.find(lowerCase(name));
    return it != _keys.end() ? it->second : none;
}

bool Input::anyKeyHeld() const {
    return std::any_of(_keys.begin(), _keys.end(), [](const auto& k) { return k.second.held; });
}

bool Input::anyKeyDown() const {
    return std::any_of(_keys.begin(), _keys.end(), [](const auto& k) { return k.second.down; });
}

Vec2 Input::stickAfterDeadZone() const {
    float m = _stick.magnitude();
    if (m <= kStickDeadZone) return {};
    // Maps lengths 0.2..1 onto 0..1 and keeps the direction: (0.6, 0) gives 0.4 / 0.8 = 0.5. A
    // corner reading of (1, 1), about 1.41 long, is capped to length 1.
    float scaled = std::min((m - kStickDeadZone) / (1.0f - kStickDeadZone), 1.0f);
    return _stick * (scaled / m);
}

float Input::axis(std::string_view name) const {
    // Two keys for the same side count once, opposite sides cancel, and the stick is added before
    // the clamp.
    auto held = [&](const char* a, const char* b) { return keyHeld(a) || keyHeld(b) ? 1.0f : 0.0f; };
    if (iequals(name, "Horizontal"))
        return std::clamp(held("D", "Right") - held("A", "Left") + stickAfterDeadZone().x, -1.0f, 1.0f);
    if (iequals(name, "Vertical"))
        return std::clamp(held("W", "Up") - held("S", "Down") + stickAfterDeadZone().y, -1.0f, 1.0f);
    if (iequals(name, "Mouse X")) return _mouseDelta.x;
    if (iequals(name, "Mouse Y")) return _mouseDelta.y;
    // insert reports true only for a name not yet in the set, which limits the warning to once per
    // spelling, even when polled each frame.
    if (_warnedAxes.insert(std::string(name)).second)
        Log::warning("[Input::axis] Input axis '" + std::string(name) + "' does not exist.");
    return 0.0f;
}

// ---- writing ---------------------------------------------------------------------------------------

void Input::beginFrame() {
    // Must come before the phases are reset, or a lifted finger would turn Stationary and seem to
    // be down again.
    std::erase_if(_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    _pointer.down = _pointer.up = false;
    for (ButtonState& b : _mouse) b.down = b.up = false;
    // Released keys leave the map here, after their up edge was visible for a frame; key() then
    // answers with the idle state.
    std::erase_if(_keys, [](const auto& k) { return !k.second.held; });
    for (auto& [name, k] : _keys) k.down = k.up = false;
    _mouseDelta = {};
    _scrollDelta = {};
    _closeRequested = false;
}

void Input::press(ButtonState& b) {
    if (b.held) return;  // key repeat, or a second press without a release
    b.held = true;
    b.down = true;
}

// A release without a matching press gives no edge. After a press in the same frame, down stays
// set beside up, so a quick tap isn't missed.
void Input::release(ButtonState& b) {
    if (!b.held) return;
    b.held = false;
    b.up = true;
}

Touch* Input::activeTouch(std::int64_t id) {
    for (Touch& t : _touches)
        if (t.fingerId == id && t.phase != TouchPhase::Ended) return &t;
    return nullptr;
}

void Input::moveTouch(Touch& t, Vec2 position) {
    // Adds up, since several moves can arrive in one frame: steps of 3 and 4 pixels report 7.
    t.deltaPosition += position - t.position;
    t.position = position;
}

// Feeds the combined level through press and release, so a second finger, or lifting one of two,
// makes no new edge.
void Input::updatePointer() {
    bool fingerDown =
        std::any_of(_touches.begin(), _touches.end(), [](const Touch& t) { return t.phase != TouchPhase::Ended; });
    bool held = _mouse[0].held || fingerDown;
    if (held)
        press(_pointer);
    else
        release(_pointer);
}

void Input::apply(const InputAction& a) {
    switch (a.kind) {
        case InputActionKind::TouchDown:
            if (Touch* t = activeTouch(a.id)) {
                // A down for a finger that is already down: the platform lost its up; keep the touch.
                moveTouch(*t, a.value);
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            } else {
                _touches.push_back({a.id, a.value, {}, TouchPhase::Began});
            }
            break;
        case InputActionKind::TouchMove:
            if (Touch* t = activeTouch(a.id)) {
                moveTouch(*t, a.value);
                // A touch that lands and moves in the same frame stays Began, so readers don't
                // miss its start.
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            }
            break;
        case InputActionKind::TouchUp:
            if (Touch* t = activeTouch(a.id)) {
                if (a.hasPosition) moveTouch(*t, a.value);
                t->phase = TouchPhase::Ended;
            }
            break;
        case InputActionKind::MouseMove:
            // The first position of a session is where the mouse is, not a move from the origin.
            if (_mouseSeen) _mouseDelta += a.value - _mousePosition;
            _mousePosition = a.value;
            _mouseSeen = true;
            break;
        case InputActionKind::MouseButtonDown:
            if (a.id >= 0 && a.id < kMouseButtons) press(_mouse[a.id]);
            break;
        case InputActionKind::MouseButtonUp:
            if (a.id >= 0 && a.id < kMouseButtons) release(_mouse[a.id]);
            break;
        case InputActionKind::Scroll:
            _scrollDelta += a.value;
            break;
        case InputActionKind::KeyDown:
            if (!a.key.empty()) press(_keys[lowerCase(a.key)]);
            break;
        case InputActionKind::KeyUp:
            // Looks the key up without inserting, so a stray release adds no entry.
            if (auto it = _keys.find(lowerCase(a.key)); it != _keys.end()) release(it->second);
            break;
        case InputActionKind::GamepadStick:
            _stick = {std::clamp(a.value.x, -1.0f, 1.0f), std::clamp(a.value.y, -1.0f, 1.0f)};
            break;
        case InputActionKind::JoystickSet:
            _scriptedJoystick = a.value;
            break;
        case InputActionKind::JoystickRelease:
            _scriptedJoystick.reset();
            break;
        case InputActionKind::ScreenSize:
            // A size under one pixel either way is ignored and the last usable one stays.
            if (a.value.x >= 1 && a.value.y >= 1) {
                _screen.width = int(a.value.x);
                _screen.height = int(a.value.y);
            }
            break;
        case InputActionKind::ReleaseAll:
            // Goes through release so that held buttons and keys show an up edge; the pointer
            // follows in updatePointer below. The scripted joystick keeps its value.
            for (ButtonState& b : _mouse) release(b);
            for (auto& [name, k] : _keys) release(k);
            for (Touch& t : _touches) t.phase = TouchPhase::Ended;
            _stick = {};
            break;
        case InputActionKind::CloseRequest:
            _closeRequested = true;
            break;
    }
    // Runs after each action and not once per frame; a tap that starts and ends within one frame
    // would otherwise never reach the pointer.
    updatePointer();
}

}  // namespace host
