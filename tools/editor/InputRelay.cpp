/*
 * Compares a source input with a record of what was last sent and pushes the differences two ways
 * at once: as a call on the target's feed and as a script line through emit. relay runs once per
 * frame and updates the record as it sends; releaseAll empties the held part of that record when
 * the run stops. A feed call and its script line have to stay paired and in the same order, or a
 * replay of the script would differ from the run it records.
 */
#include "InputRelay.h"

#include <charconv>

namespace editor {

// std::to_chars without a format or precision gives the shortest round-trip text and writes no
// terminating zero, so the string is built from the start and end pointers. 0.5f gives "0.5" and
// 24.0f gives "24".
std::string scriptNumber(float v) {
    if (v == 0.0f) return "0";  // no "-0"
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

namespace {
std::string at(host::Vec2 p) { return scriptNumber(p.x) + " " + scriptNumber(p.y); }
}  // namespace

// Lines keep the order of the calls, while _lastFrame takes the maximum, so it stays at the
// highest frame number recorded.
void InputRelay::emit(int frame, const std::string& command) {
    _lines.push_back("frame " + std::to_string(frame) + " " + command);
    _lastFrame = std::max(_lastFrame, frame);
}

void InputRelay::relay(const host::Input& in, host::InputFeed& feed, int frame) {
    const host::Screen& screen = in.screen();
    if (screen.width != _screenWidth || screen.height != _screenHeight) {
        _screenWidth = screen.width;
        _screenHeight = screen.height;
        feed.resize(_screenWidth, _screenHeight);
        emit(frame, "screen " + std::to_string(_screenWidth) + " " + std::to_string(_screenHeight));
    }
    // The mouse position before its buttons: a click happens where the pointer is.
    if (!_mouseKnown || in.mousePosition() != _mouse) {
        // Until the pointer is first seen, a position of (0, 0) without movement counts as no
        // pointer yet and sends nothing. Once known, any change of position is sent, even one back
        // to (0, 0).
        if (_mouseKnown || in.mouseDelta() != host::Vec2{} || in.mousePosition() != host::Vec2{}) {
            _mouse = in.mousePosition();
            _mouseKnown = true;
            feed.mouseMoved(_mouse);
            emit(frame, "mouse move " + at(_mouse));
        }
    }
    for (int b = 0; b < host::Input::kMouseButtons; ++b) {
        const bool held = in.mouseButtonHeld(b);
        // Pressed and released within one frame: held is already false, so comparing held states
        // alone would lose the click. The tap sets _buttons[b], and the release check below then
        // sends the matching "up" in the same frame.
        const bool tap = in.mouseButtonDown(b) && in.mouseButtonUp(b) && !held;
        if (tap || (held && !_buttons[b])) {
            feed.mouseButton(b, true);
            emit(frame, "mouse down " + std::to_string(b));
            _buttons[b] = true;
        }
        if (_buttons[b] && !held) {
            feed.mouseButton(b, false);
            emit(frame, "mouse up " + std::to_string(b));
            _buttons[b] = false;
        }
    }
    for (const host::Touch& t : in.touches()) {
        auto known = _touches.find(t.fingerId);
        const std::string id = std::to_string(t.fingerId);
        // A finger not in the record is sent as a "down" whatever its phase, so one that was
        // already on the screen when relaying began still starts properly.
        if (known == _touches.end()) {
            if (t.phase == host::TouchPhase::Ended && t.deltaPosition == host::Vec2{}) {
                // Down and up within one frame.
                feed.touchDown(t.fingerId, t.position);
                feed.touchUp(t.fingerId, t.position);
                emit(frame, "touch " + id + " down " + at(t.position));
                emit(frame, "touch " + id + " up " + at(t.position));
                continue;
            }
            feed.touchDown(t.fingerId, t.position);
            emit(frame, "touch " + id + " down " + at(t.position));
            known = _touches.emplace(t.fingerId, t.position).first;
        } else if (t.position != known->second) {
            feed.touchMoved(t.fingerId, t.position);
            emit(frame, "touch " + id + " move " + at(t.position));
            known->second = t.position;
        }
        // Both branches above leave `known` pointing at a stored entry, which makes the erase
        // valid.
        if (t.phase == host::TouchPhase::Ended) {
            feed.touchUp(t.fingerId, t.position);
            emit(frame, "touch " + id + " up " + at(t.position));
            _touches.erase(known);
        }
    }
    for (const auto& [name, state] : in.keyStates()) {
        if (_kept.count(name)) continue;
        const bool sent = _keys.count(name) > 0;
        const bool tap = state.down && state.up && !state.held;
        // Same scheme as the mouse buttons, with _keys as the record of what the target believes
        // is held.
        if (tap || (state.held && !sent)) {
            feed.keyDown(name);
            emit(frame, "key down " + name);
            _keys.insert(name);
        }
        if (_keys.count(name) && !state.held) {
            feed.keyUp(name);
            emit(frame, "key up " + name);
            _keys.erase(name);
        }
    }
    if (in.gamepadStick() != _stick) {
        _stick = in.gamepadStick();
        feed.gamepadStick(_stick);
        emit(frame, "stick " + at(_stick));
    }
    // The optional is compared as a whole, so going from a value to none counts as a change and
    // sends the release.
    if (in.scriptedJoystick() != _joystick) {
        _joystick = in.scriptedJoystick();
        if (_joystick) {
            feed.joystick(*_joystick);
            emit(frame, "joystick " + at(*_joystick));
        } else {
            feed.releaseJoystick();
            emit(frame, "joystick release");
        }
    }
    // Scrolling is an amount per frame, not a state, so it is sent whenever it is not zero and no
    // record is kept.
    if (in.scrollDelta() != host::Vec2{}) {
        feed.scroll(in.scrollDelta());
        emit(frame, "scroll " + at(in.scrollDelta()));
    }
}

// Works from the record, not from the source, so it lets go of exactly the keys, buttons and
// touches the target was told about. Touches end at the last position passed on.
void InputRelay::releaseAll(host::InputFeed& feed, int frame) {
    for (const std::string& name : _keys) {
        feed.keyUp(name);
        emit(frame, "key up " + name);
    }
    _keys.clear();
    for (int b = 0; b < host::Input::kMouseButtons; ++b)
        if (_buttons[b]) {
            feed.mouseButton(b, false);
            emit(frame, "mouse up " + std::to_string(b));
            _buttons[b] = false;
        }
    for (const auto& [id, p] : _touches) {
        feed.touchUp(id, p);
        emit(frame, "touch " + std::to_string(id) + " up " + at(p));
    }
    _touches.clear();
    if (_joystick) {
        feed.releaseJoystick();
        emit(frame, "joystick release");
        _joystick.reset();
    }
}

// `comment` has to be a single line, since only its start gets the "#".
std::string InputRelay::script(const std::string& comment) const {
    std::string out = "# " + comment + "\n";
    for (const std::string& l : _lines) out += l + "\n";
    return out;
}

}  // namespace editor
