// Passes one world's input on to another world frame by frame, and writes what it passed as an
// input script (docs/input.md), so that the script played from the start of the other world
// gives it the same input in the same frames. The editor plays a level this way: its window's
// input goes to the game being play-tested, and the script is the run's recording.
//
// Each frame it compares the source input with what it has passed on so far and posts the
// difference (keys and mouse buttons pressed and released, pointer and touch moves, the stick,
// the scripted joystick, scrolling) to the target's feed, which applies it when the target's next
// frame begins; the same difference becomes that frame's script lines.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/input/Input.h"
#include "host/input/InputFeed.h"

namespace editor {

class InputRelay {
public:
    // Keys that stay with the source (the editor's own play and stop keys).
    explicit InputRelay(std::set<std::string> keptKeys = {}) : _kept(std::move(keptKeys)) {}

    // The target's screen as it starts: a source screen of another size is passed on (and
    // recorded) in the first frame.
    void startFrom(const host::Screen& target) {
        _screenWidth = target.width;
        _screenHeight = target.height;
    }
    // Passes this frame's input of `source` to `target`, recorded as script frame `frame`.
    void relay(const host::Input& source, host::InputFeed& target, int frame);
    // Lets go of everything still held (in `target` and in the script, at `frame`).
    void releaseAll(host::InputFeed& target, int frame);

    // The script so far: a comment line, then one line per action in frame order.
    std::string script(const std::string& comment) const;
    const std::vector<std::string>& lines() const { return _lines; }
    int lastFrame() const { return _lastFrame; }

private:
    void emit(int frame, const std::string& command);

    std::set<std::string> _kept;
    std::vector<std::string> _lines;
    int _lastFrame = 0;
    std::set<std::string> _keys;  // held as passed on
    bool _buttons[host::Input::kMouseButtons] = {};
    bool _mouseKnown = false;
    host::Vec2 _mouse;
    std::map<std::int64_t, host::Vec2> _touches;
    host::Vec2 _stick;
    std::optional<host::Vec2> _joystick;
    int _screenWidth = 0, _screenHeight = 0;
};

// A number as a script writes it: the shortest text that reads back as the same float.
std::string scriptNumber(float v);

}  // namespace editor
