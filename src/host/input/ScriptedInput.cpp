/*
 * Compiles script text into two parallel arrays, frame numbers and actions, which are then
 * searched by frame. parse() cuts the text into lines and hands each to one ScriptParser, which
 * splits it into tokens, reads the frame field and lets the method of the command append steps in
 * script order. A LineError thrown on the way ends the parse with the line's number, and no
 * partial script is returned. finish() has to run once, after the last line: it sorts the steps
 * and fills the arrays, and actionsAt() depends on that order for its binary search.
 */
#include "host/input/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "host/core/NumberText.h"
#include "host/core/Printable.h"
#include "host/files/Files.h"

namespace host {

namespace {

// A parse error of the current line; caught by parse() and turned into "<file>:<line>: <what>".
// The message quotes the line's bytes, escaped here: a broken file cannot drive the terminal, and a
// NUL byte cannot cut the message short.
struct LineError : std::runtime_error {
    explicit LineError(const std::string& message) : std::runtime_error(printable(message)) {}
};

// The tokens are views into the script text, so they are valid only while that text lives. A '#'
// starts a comment even inside a word: "key A#b" yields "key" and "A".
std::vector<std::string_view> tokenize(std::string_view line) {
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of the line leave start at the end too; without this test they would
        // add an empty token.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole token has to be a number: "10x" stores 10 in `out` but returns false, so callers test
// the result before they use the value. An empty token and a number too large for long long fail
// as well.
bool parseInt(std::string_view s, long long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Only the capitals of `token` are folded, so `word` has to be given in lower case. An empty token
// matches no command word, which lets callers test peek() when nothing is left.
bool isWord(std::string_view token, std::string_view word) {
    return token.size() == word.size() && std::equal(token.begin(), token.end(), word.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
           });
}

// The tokens of one command, read left to right.
class Args {
public:
    // Keeps a reference, so the token vector must outlive the Args. `first` must not exceed the
    // number of tokens, or the unsigned subtraction in left() wraps around; line() checks for
    // three tokens before it passes 3.
    Args(const std::vector<std::string_view>& tokens, std::size_t first) : _tokens(tokens), _next(first) {}
    std::size_t left() const { return _tokens.size() - _next; }
    std::string_view peek() const { return left() ? _tokens[_next] : std::string_view(); }
    // `what` only names the missing item in the error; the token is not compared with it.
    std::string_view word(const char* what) {
        if (!left()) throw LineError(std::string("missing ") + what);
        return _tokens[_next++];
    }
    float number(const char* what) {
        std::string_view t = word(what);
        float v = 0;
        // A NaN would otherwise pass the limits in unitRange(), because comparing it with 1 is
        // false.
        if (!parseFloat(t, v) || !std::isfinite(v))
            throw LineError("bad " + std::string(what) + " '" + std::string(t) + "'");
        return v;
    }
    // Both limits are inclusive.
    long long integer(const char* what, long long lo, long long hi) {
        std::string_view t = word(what);
        long long v = 0;
        if (!parseInt(t, v) || v < lo || v > hi)
            throw LineError("bad " + std::string(what) + " '" + std::string(t) + "' (a whole number from " +
                            std::to_string(lo) + " to " + std::to_string(hi) + ")");
        return v;
    }
    Vec2 position() {
        // Each call takes one token, so a lone coordinate fails with "missing y".
        float x = number("x");
        return {x, number("y")};
    }
    // The rest of the line joined by single spaces (key names such as "Left Shift").
    std::string rest(const char* what) {
        if (!left()) throw LineError(std::string("missing ") + what);
        std::string out;
        while (left()) {
            if (!out.empty()) out += ' ';
            out += _tokens[_next++];
        }
        return out;
    }
    // Commands with a fixed argument list call this before they add any step, so a stray word is
    // an error instead of being ignored.
    void end() {
        if (left()) throw LineError("unexpected '" + std::string(peek()) + "'");
    }

private:
    const std::vector<std::string_view>& _tokens;
    std::size_t _next;
};

}  // namespace

// Compiles the lines of a script into the frame-ordered actions of a ScriptedInput.
class ScriptParser {
public:
    // Only finish() writes to `out`, which must still exist by then.
    explicit ScriptParser(ScriptedInput& out) : _out(out) {}

    void line(std::string_view text) {
        auto tokens = tokenize(text);
        // Blank lines and lines with only a comment add nothing, though parse() still counts them
        // for its error messages.
        if (tokens.empty()) return;
        if (!isWord(tokens[0], "frame"))
            throw LineError("a line starts with 'frame', not '" + std::string(tokens[0]) + "'");
        if (tokens.size() < 2) throw LineError("missing frame number");
        // Sets _first, _last and _ranged, which the command methods read, so it has to come before
        // the dispatch below.
        frames(tokens[1]);
        if (tokens.size() < 3) throw LineError("missing command after the frame");
        // Tokens 0 to 2 are "frame", the frame field and the command; the arguments start at index
        // 3.
        Args args(tokens, 3);
        std::string_view cmd = tokens[2];
        if (isWord(cmd, "joystick"))
            joystick(args);
        else if (isWord(cmd, "stick"))
            stick(args);
        else if (isWord(cmd, "key"))
            key(args);
        else if (isWord(cmd, "pointer"))
            pointer(args);
        else if (isWord(cmd, "touches"))
            touches(args);
        else if (isWord(cmd, "touch"))
            touch(args);
        else if (isWord(cmd, "mouse"))
            mouse(args);
        else if (isWord(cmd, "scroll"))
            scroll(args);
        else if (isWord(cmd, "screen"))
            screen(args);
        else if (isWord(cmd, "close"))
            close(args);
        else
            throw LineError("unknown command '" + std::string(cmd) + "'");
    }

    void finish() {
        // Releases that end a range apply before the other actions of their frame, so that
        // "frame 71 joystick 1 0" after "frame 10-70 joystick 0 1" holds from frame 71 on.
        std::stable_sort(_steps.begin(), _steps.end(), [](const Step& a, const Step& b) {
            // True sorts ahead of false here. Steps that tie keep their script order, which holds
            // each MouseMove in front of the button action it places.
            return a.frame != b.frame ? a.frame < b.frame : a.rangeEnd > b.rangeEnd;
        });
        for (Step& s : _steps) {
            // Both arrays grow together, so that index i in one belongs to index i in the other.
            // The steps are left moved-from, another reason to call finish() only once.
            _out._frames.push_back(s.frame);
            _out._actions.push_back(std::move(s.action));
        }
    }

private:
    // An action waiting to be sorted. rangeEnd marks the release that closes a hold or a drag and
    // puts it first in its frame.
    struct Step {
        int frame;
        bool rangeEnd;
        InputAction action;
    };

    // Reads "N" or "A-B": "10-70" gives 10, 70 and ranged, "10" gives 10, 10 and not ranged.
    // "10-10" covers one frame but still counts as a range, so singleFrame() rejects it.
    void frames(std::string_view range) {
        // The search starts at index 1 so that a leading minus is read as a sign: "-5" parses as
        // -5 and then fails the lower limit.
        auto dash = range.find('-', 1);
        long long first = 0, last = 0;
        bool ok = dash == std::string_view::npos
                      ? parseInt(range, first) && (last = first, true)
                      : parseInt(range.substr(0, dash), first) && parseInt(range.substr(dash + 1), last);
        // Checked while the values are still long long, so the casts to int below cannot cut them.
        // The upper limit also keeps _last + 1 far from overflowing.
        if (!ok || first < 1 || last < 1 || first > ScriptedInput::kMaxFrame || last > ScriptedInput::kMaxFrame)
            throw LineError("bad frame '" + std::string(range) + "' (a number from 1 to " +
                            std::to_string(ScriptedInput::kMaxFrame) + ", or a range like 10-70)");
        if (last < first) throw LineError("frame range '" + std::string(range) + "' ends before it starts");
        _first = int(first);
        _last = int(last);
        _ranged = dash != std::string_view::npos;
    }

    // Checked before a line expands, so that a huge range fails before it takes the memory.
    void room(std::size_t more) {
        if (_steps.size() + more > ScriptedInput::kMaxActions)
            throw LineError("the script expands to more than " + std::to_string(ScriptedInput::kMaxActions) +
                            " actions");
    }
    // Each step passes through here, so the limit on actions holds for all commands; drag and
    // scroll also call room() for their whole expansion before their loops.
    void add(int frame, InputAction a, bool rangeEnd = false) {
        room(1);
        _steps.push_back({frame, rangeEnd, std::move(a)});
    }
    // The last frame of a range is still held, so the release falls on the next one: 10-70
    // releases at 71.
    void atEnd(InputAction a) { add(_last + 1, std::move(a), true); }
    void singleFrame(const char* what) {
        if (_ranged) throw LineError(std::string("'") + what + "' takes a single frame, not a range");
    }
    // A range of one frame such as 10-10 is refused too, because the drag divides by _last -
    // _first.
    void needRange(const char* what) {
        if (!_ranged || _last == _first) throw LineError(std::string("'") + what + "' needs a frame range like 10-40");
    }
    Vec2 unitRange(Args& args, const char* what) {
        Vec2 v = args.position();
        // Each axis is limited on its own, so a diagonal "1 1" is accepted although it is longer
        // than 1.
        if (std::fabs(v.x) > 1.0f || std::fabs(v.y) > 1.0f)
            throw LineError(std::string(what) + " x and y must be within -1..1");
        return v;
    }

    // A range sets the direction at its first frame and releases it after the last one. A single
    // frame adds only the set, with no release, so the script has to write "joystick release"
    // itself.
    void joystick(Args& args) {
        if (isWord(args.peek(), "release")) {
            args.word("release");
            args.end();
            singleFrame("joystick release");
            add(_first, {InputActionKind::JoystickRelease});
            return;
        }
        Vec2 d = unitRange(args, "joystick");
        args.end();
        add(_first, {InputActionKind::JoystickSet, 0, d});
        if (_ranged) atEnd({InputActionKind::JoystickRelease});
    }

    void stick(Args& args) {
        Vec2 s = unitRange(args, "stick");
        args.end();
        add(_first, {InputActionKind::GamepadStick, 0, s});
        // There is no release action for the stick; a range ends by setting it to 0 0.
        if (_ranged) atEnd({InputActionKind::GamepadStick, 0, {}});
    }

    void key(Args& args) {
        // "key down NAME" / "key up NAME" are edges; "key NAME" holds NAME over the frames, so a lone
        // "key Down" is the arrow key.
        bool edge = args.left() >= 2 && (isWord(args.peek(), "down") || isWord(args.peek(), "up"));
        // "key Down" leaves one word and so names a key, while "key down A" leaves two and is an
        // edge of A.
        if (edge) {
            // Takes the verb first, so that rest() below collects only the key's name.
            bool down = isWord(args.word("down"), "down");
            singleFrame(down ? "key down" : "key up");
            add(_first, {down ? InputActionKind::KeyDown : InputActionKind::KeyUp, 0, {}, args.rest("key name")});
            return;
        }
        std::string name = args.rest("key name");
        add(_first, {InputActionKind::KeyDown, 0, {}, name});
        // Added for a single frame too, unlike joystick and stick: "frame 5 key A" presses at 5
        // and releases at 6.
        atEnd({InputActionKind::KeyUp, 0, {}, name});
    }

    // Presses, moves and releases of a pointer-like device: the left mouse button ("pointer"), a
    // mouse button ("mouse B") or a finger ("touch ID").
    struct Device {
        InputActionKind down, move, up;
        // The button number for a mouse, the finger's id for a touch.
        std::int64_t id;
        bool mouse;  // mouse buttons carry no position: a move goes first
    };

    void press(const Device& d, int frame, Vec2 at, bool rangeEnd = false) {
        if (d.mouse) {
            // Both steps carry the same frame and rangeEnd, so the sort in finish() cannot put the
            // button before its move.
            add(frame, {InputActionKind::MouseMove, 0, at}, rangeEnd);
            add(frame, {d.down, d.id}, rangeEnd);
        } else {
            add(frame, {d.down, d.id, at}, rangeEnd);
        }
    }
    void release(const Device& d, int frame, std::optional<Vec2> at, bool rangeEnd = false) {
        if (d.mouse) {
            if (at) add(frame, {InputActionKind::MouseMove, 0, *at}, rangeEnd);
            add(frame, {d.up, d.id}, rangeEnd);
        } else {
            // Without a place the action carries a zero vector; hasPosition tells it from a real
            // release at 0 0.
            InputAction a{d.up, d.id, at.value_or(Vec2{})};
            a.hasPosition = at.has_value();
            add(frame, a, rangeEnd);
        }
    }

    enum class Verb { Down, Up, Move, Drag, Hold };

    static Verb takeVerb(Args& args) {
        std::string_view w = args.peek();
        Verb v = isWord(w, "down")   ? Verb::Down
                 : isWord(w, "up")   ? Verb::Up
                 : isWord(w, "move") ? Verb::Move
                 : isWord(w, "drag") ? Verb::Drag
                                     : Verb::Hold;
        // Any other word, normally a coordinate, means Hold and stays unread for position(). A
        // mistyped verb is therefore reported as a bad x.
        if (v != Verb::Hold) args.word("verb");
        return v;
    }

    // `what` names the command in errors ("pointer drag").
    void pointerLike(Args& args, const Device& d, Verb verb, const std::string& what) {
        switch (verb) {
            case Verb::Down: {
                // A mouse button may go down where the mouse already is; a finger needs a place.
                std::optional<Vec2> at;
                if (!d.mouse || args.left()) at = args.position();
                args.end();
                singleFrame(what.c_str());
                if (at)
                    press(d, _first, *at);
                else
                    add(_first, {d.down, d.id});
                break;
            }
            case Verb::Up: {
                std::optional<Vec2> at;
                // The place is optional for a finger as well as for a button.
                if (args.left()) at = args.position();
                args.end();
                singleFrame(what.c_str());
                release(d, _first, at);
                break;
            }
            case Verb::Move: {
                Vec2 at = args.position();
                args.end();
                singleFrame(what.c_str());
                add(_first, {d.move, d.id, at});
                break;
            }
            case Verb::Drag: {
                Vec2 from = args.position();
                Vec2 to = args.position();
                args.end();
                needRange(what.c_str());
                // An upper limit reached by the mouse: two actions to press, one move for each
                // later frame and one release. Frames 10-14 need 2 + 4 + 1 = 7.
                room(std::size_t(_last - _first) + 3);
                press(d, _first, from);
                for (int f = _first + 1; f <= _last; ++f) {
                    // Over frames 10-14 t is 0.25 at frame 11 and 1 at frame 14, so the device
                    // reaches `to` on the last frame and is released at 15.
                    float t = float(f - _first) / float(_last - _first);
                    add(f, {d.move, d.id, from + (to - from) * t});
                }
                // No place is passed, so the release adds no further move after the one that
                // reached `to`.
                release(d, _last + 1, std::nullopt, true);
                break;
            }
            case Verb::Hold: {
                // A tap (one frame) or a hold over the range, at one place.
                Vec2 at = args.position();
                args.end();
                press(d, _first, at);
                // For a single frame 5 this is frame 6, which makes the hold a tap.
                release(d, _last + 1, std::nullopt, true);
                break;
            }
        }
    }

    static std::string named(const char* device, Verb v) {
        // Indexed by the value of Verb, so the order must match the enum. Hold has no suffix: its
        // errors name just the device.
        static const char* const names[] = {" down", " up", " move", " drag", ""};
        return device + std::string(names[int(v)]);
    }

    // Builds the same device as "mouse" does for button 0.
    void pointer(Args& args) {
        Verb v = takeVerb(args);
        pointerLike(
            args,
            {InputActionKind::MouseButtonDown, InputActionKind::MouseMove, InputActionKind::MouseButtonUp, 0, true}, v,
            named("pointer", v));
    }

    void touch(Args& args) {
        // The id stands before the verb, as in "touch 3 down X Y"; for "mouse" the button number
        // follows the verb.
        std::int64_t id = args.integer("touch id", 0, 1'000'000);
        Verb v = takeVerb(args);
        pointerLike(args, {InputActionKind::TouchDown, InputActionKind::TouchMove, InputActionKind::TouchUp, id, false},
                    v, named("touch", v));
    }

    // Several fingers at once (ids 0, 1, ...), each a tap or a hold over the range at its place:
    // "touches X1 Y1 X2 Y2 X3 Y3" is the three-finger hold of a gesture.
    void touches(Args& args) {
        std::vector<Vec2> at;
        while (args.left()) {
            // Tested before the next pair is read, so exactly ten fingers pass and the eleventh
            // fails.
            if (at.size() == kMaxFingers) throw LineError("touches: at most 10 fingers");
            at.push_back(args.position());
        }
        if (at.empty()) throw LineError("touches: missing positions");
        // Presses and releases are added finger by finger; the sort in finish() later gathers all
        // presses at _first and all releases at _last + 1.
        for (std::size_t i = 0; i < at.size(); ++i) {
            Device d{InputActionKind::TouchDown, InputActionKind::TouchMove, InputActionKind::TouchUp, std::int64_t(i),
                     false};
            press(d, _first, at[i]);
            release(d, _last + 1, std::nullopt, true);
        }
    }
    static constexpr std::size_t kMaxFingers = 10;

    void mouse(Args& args) {
        // The verb decides whether a button number follows, so it is taken first: "mouse drag 1
        // ..." has one, "mouse move X Y" has none.
        Verb v = takeVerb(args);
        if (v == Verb::Move) {
            // The mouse moves without a button: "mouse move X Y".
            pointerLike(
                args,
                {InputActionKind::MouseButtonDown, InputActionKind::MouseMove, InputActionKind::MouseButtonUp, 0, true},
                v, "mouse move");
            return;
        }
        int button = int(args.integer("mouse button", 0, 4));
        pointerLike(args,
                    {InputActionKind::MouseButtonDown, InputActionKind::MouseMove, InputActionKind::MouseButtonUp,
                     button, true},
                    v, named("mouse", v));
    }

    void scroll(Args& args) {
        // One number scrolls vertically, two are x then y: "scroll 3" gives (0, 3) and "scroll 1
        // 3" gives (1, 3).
        float a = args.number("scroll notches");
        Vec2 notches{0, a};
        if (args.left()) notches = {a, args.number("scroll y")};
        args.end();
        room(std::size_t(_last - _first) + 1);
        // The notches repeat in full on each frame rather than being shared out: 10-12 with 3
        // notches adds three actions of 3.
        for (int f = _first; f <= _last; ++f) add(f, {InputActionKind::Scroll, 0, notches});
    }

    void screen(Args& args) {
        // Whole numbers up to 16384 are exact in a float, so the size survives being carried in a
        // Vec2.
        float w = float(args.integer("screen width", 1, 16384));
        float h = float(args.integer("screen height", 1, 16384));
        args.end();
        singleFrame("screen");
        add(_first, {InputActionKind::ScreenSize, 0, {w, h}});
    }

    // The window's close button.
    void close(Args& args) {
        args.end();
        singleFrame("close");
        add(_first, {InputActionKind::CloseRequest});
    }

    ScriptedInput& _out;
    // In script order until finish() sorts them.
    std::vector<Step> _steps;
    // The frames of the current line, both inclusive; frames() overwrites them for each line with
    // a command.
    int _first = 0, _last = 0;
    bool _ranged = false;
};

ScriptParseResult ScriptedInput::parse(std::string_view text, const std::string& sourceName) {
    ScriptedInput script;
    script._source = sourceName;
    ScriptParser parser(script);
    int lineNo = 0;
    std::size_t pos = 0;
    // pos may equal the size: empty text, or text that ends in a newline, yields one last empty
    // line, which adds nothing.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        ++lineNo;
        try {
            parser.line(line);
        } catch (const LineError& e) {
            // The message was escaped when the LineError was built, so only the source name is
            // escaped here.
            return {std::nullopt, printable(sourceName) + ":" + std::to_string(lineNo) + ": " + e.what()};
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    parser.finish();
    return {std::move(script), {}};
}

// The path doubles as the source name, so parse errors also begin with it.
ScriptParseResult ScriptedInput::load(const std::string& path) {
    auto text = Files::readAll(path);
    if (!text) return {std::nullopt, printable(path + ": cannot be read")};
    return parse(*text, path);
}

// The two searches bracket the equal frame numbers: with _frames 1, 5, 5, 9 and frame 5 they stop
// at indexes 1 and 3, giving two actions. A frame without actions, including zero or a negative
// one, gives an empty span. The span points into this script and ends with it.
std::span<const InputAction> ScriptedInput::actionsAt(int frame) const {
    auto lo = std::lower_bound(_frames.begin(), _frames.end(), frame);
    auto hi = std::upper_bound(lo, _frames.end(), frame);
    return {_actions.data() + (lo - _frames.begin()), std::size_t(hi - lo)};
}

}  // namespace host
