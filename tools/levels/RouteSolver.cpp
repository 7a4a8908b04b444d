/*
 * Plays a route in a live session and records the input as it goes. In each pass of the loop the
 * solver looks at the outcome of the last frame, decides the input of the coming one from the
 * player's position and the current step, feeds it to the game, stores it and steps once. The
 * stored frames are finally folded into script text. The decision and the recording share the same
 * per-frame record, so the text describes what the game was given.
 */
#include "RouteSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include <fmt/format.h>

#include "game/Chick.h"
#include "game/Guard.h"
#include "host/input/ScriptedInput.h"

namespace levels {

namespace {

using host::Vec2;

constexpr float kDegrees = 57.2957795f;
// The finger rests here (screen pixels, bottom-left origin) and steers by moving this far from it.
constexpr Vec2 kTouchOrigin{270.0f, 260.0f};
constexpr float kTouchReach = 100.0f;
// A held direction is kept while the wanted one differs by less than this (degrees), so a
// straight walk is one range; closer than kSettle to the goal the bound is wider, so the last
// steps do not flicker between neighbouring degrees.
constexpr float kKeepAngle = 3.0f;
constexpr float kKeepAngleNear = 15.0f;
constexpr float kSettle = 0.4f;
// Counted in level frames, at the 60 per second that `wait` also uses: 2 seconds without progress,
// 30 seconds for `until`, 5 seconds for `gather`.
constexpr int kStuckFrames = 120;
constexpr int kUntilFrames = 60 * 30;
constexpr int kGatherFrames = 60 * 5;

// What the input of one level frame is: the scripted joystick held (as its script text, empty
// for none) and the finger's events of that frame.
struct FrameInput {
    std::string joystick;
    std::vector<std::string> events;
};

float angleOf(Vec2 d) { return std::atan2(d.y, d.x) * kDegrees; }
// Goes the short way round the circle: 179 and -179 differ by 358, which gives 2.
float angleBetween(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}
// The ground plane as a 2D vector, so the y of every position in the solver is a world z.
Vec2 xz(const host::Vec3& v) { return {v.x, v.z}; }

class Solver {
public:
    Solver(GameSession& session, const Route& route, const SolveOptions& options)
        : _s(session), _route(route), _maxFrames(options.maxFrames), _trace(options.trace) {}

    // The order of the checks decides what is reported: being caught comes first, then completion,
    // then an error of the solver, then the frame limit. An error set while deciding or applying
    // input is therefore seen one step later, and a level completed in that very step still counts
    // as completed.
    SolveResult run() {
        SolveResult r;
        // The session's counters may already hold earlier results, so only a rise above these
        // values counts.
        const int completedBefore = _s.completed();
        const int failedBefore = _s.failed();
        const int loaded = _s.loadedFrame();
        if (loaded < 0 || !_s.player()) {
            r.error = _route.source + ": no level is loaded";
            return r;
        }
        while (true) {
            const int levelFrame = _s.frame() - loaded;
            if (_s.failed() > failedBefore) {
                std::string guards;
                for (Guard* g : _s.world().findObjectsOfType<Guard>()) {
                    const host::Vec3 p = g->transform().position();
                    guards +=
                        fmt::format(" {} at {:.2f} {:.2f};", g->transform().parent()->gameObject().name(), p.x, p.z);
                }
                r.error = where(fmt::format("caught by {} in level frame {};{}", _s.failedBy(), levelFrame, guards));
                break;
            }
            if (_s.completed() > completedBefore) {
                r.completed = true;
                break;
            }
            if (!_error.empty()) {
                r.error = _error;
                break;
            }
            if (levelFrame >= _maxFrames) {
                r.error = where(fmt::format("not completed after {} frames", levelFrame));
                break;
            }
            if (_trace && levelFrame % 20 == 0) {
                const Vec2 p = player();
                std::string chicks;
                for (Chick* c : _s.world().findObjectsOfType<Chick>()) {
                    const host::Vec3 q = c->transform().position();
                    chicks += fmt::format(" chick {:.2f} {:.2f}", q.x, q.z);
                }
                std::printf("solve %5.1fs player %.2f %.2f%s\n", levelFrame / 60.0, p.x, p.y, chicks.c_str());
            }
            FrameInput in = decide();
            // Must run before the frame is stored, because it takes the last stored frame as the
            // previous one to find what changed.
            apply(in);
            _frames.push_back(std::move(in));
            _s.step();
        }
        // Filled in after a failure too, so the script then holds the input up to that point.
        r.frames = int(_frames.size());
        r.script = compact();
        return r;
    }

private:
    const RouteStep* current() const { return _index < _route.steps.size() ? &_route.steps[_index] : nullptr; }
    std::string where(const std::string& what) const {
        const RouteStep* step = current();
        const Vec2 p = player();
        return fmt::format("{}:{}: {} (player at {:.2f} {:.2f})", _route.source, step ? step->line : 0, what, p.x, p.y);
    }
    Vec2 player() const {
        Player* p = _s.player();
        return p ? xz(p->transform().position()) : Vec2{};
    }
    // Clears the per-step counters along with the advance. With the old best distance left in
    // place, a farther next point would look like no progress and end as stuck.
    void next() {
        if (_trace) {
            const Vec2 p = player();
            std::printf("solve step %d done at frame %d, player %.2f %.2f\n", current() ? current()->line : 0,
                        _s.frame() - _s.loadedFrame(), p.x, p.y);
        }
        ++_index;
        _stepFrames = 0;
        _best = 1e9f;
        _bestFrame = 0;
    }

    // The input of the coming frame, from the state the last frame left.
    FrameInput decide() {
        FrameInput in;
        const Vec2 pos = player();
        while (const RouteStep* step = current()) {
            switch (step->kind) {
                case RouteStep::Kind::Go:
                case RouteStep::Kind::Via: {
                    const Vec2 d = step->point - pos;
                    const float dist = d.magnitude();
                    if (dist <= step->value) {
                        next();
                        continue;
                    }
                    // Progress means coming at least 0.02 closer than the best so far, so
                    // trembling against a wall does not count. More than 120 frames since the last
                    // such gain set the error.
                    if (dist < _best - 0.02f) {
                        _best = dist;
                        _bestFrame = _stepFrames;
                    } else if (_stepFrames - _bestFrame > kStuckFrames) {
                        _error = where(fmt::format("stuck on the way to {} {}", step->point.x, step->point.y));
                    }
                    ++_stepFrames;
                    // The radius check above has returned for a distance of zero as long as the
                    // radius is not negative, so the division is defined.
                    steer(in, d / dist, dist > kSettle ? kKeepAngle : kKeepAngleNear);
                    return in;
                }
                case RouteStep::Kind::Face:
                    // The first call steers for one frame; the second finds the counter at 1 and
                    // moves on without using a frame. A tolerance of 0 means the direction is
                    // worked out afresh instead of keeping a close one.
                    if (_stepFrames++ == 0) {
                        const Vec2 d = step->point - pos;
                        steer(in, d.magnitude() > 0 ? d / d.magnitude() : Vec2{0, 1}, 0.0f);
                        return in;
                    }
                    next();
                    continue;
                case RouteStep::Kind::Wait:
                    // `wait 0.5` gives 30: the counter runs from 0 to 29 over 30 resting frames
                    // and the next call goes on. `wait 0` uses no frame.
                    if (_stepFrames++ < int(std::lround(step->value * 60.0f))) {
                        rest(in);
                        return in;
                    }
                    next();
                    continue;
                case RouteStep::Kind::Until: {
                    host::GameObject* go = _s.findInLevel(step->name);
                    if (!go) {
                        _error = where("no level object named '" + step->name + "'");
                        rest(in);
                        return in;
                    }
                    // A guard placement names its patrol; the guard walks as its child.
                    if (Guard* g = go->getComponentInChildren<Guard>()) go = &g->gameObject();
                    const host::Vec3 p = go->transform().position();
                    const float v = step->axis == 'x' ? p.x : p.z;
                    if (step->above ? v > step->value : v < step->value) {
                        next();
                        continue;
                    }
                    // The bound was tested first, so an object already past it costs no frame.
                    // Running out of time is an error here, unlike in `gather`.
                    if (++_stepFrames > kUntilFrames) _error = where("waited too long");
                    rest(in);
                    return in;
                }
                case RouteStep::Kind::Gather: {
                    // Stays true when there is no tagged chick, so the step then ends at once.
                    bool near = true;
                    for (Chick* c : _s.world().findObjectsOfType<Chick>())
                        if (c->compareTag("Chick") && (xz(c->transform().position()) - pos).magnitude() > step->value)
                            near = false;
                    // After 300 resting frames the route simply goes on, even with a chick still
                    // away.
                    if (near || _stepFrames++ >= kGatherFrames) {
                        next();
                        continue;
                    }
                    rest(in);
                    return in;
                }
                case RouteStep::Kind::Hold:
                    if (!_touching) {
                        _touching = true;
                        // Forgets the stick's direction, so the next steering really moves the
                        // finger. If the old one were kept, a similar direction would count as
                        // held and the finger would stay at its origin.
                        _held.reset();
                        _finger = kTouchOrigin;
                        in.events.push_back(fmt::format("touch 0 down {} {}", _finger.x, _finger.y));
                    }
                    next();
                    return in;  // the press needs its own frame: a move in it would be the press
                case RouteStep::Kind::Release:
                    if (_touching) {
                        _touching = false;
                        in.events.push_back(fmt::format("touch 0 up {} {}", _finger.x, _finger.y));
                    }
                    next();
                    return in;
            }
        }
        // All steps are done: rest until the level gives a result or the frame limit is reached.
        rest(in);
        return in;
    }

    // Points the stick (or the finger) along `dir`, keeping the held direction when it is close.
    void steer(FrameInput& in, Vec2 dir, float keepWithin) {
        const float wanted = angleOf(dir);
        if (_held && angleBetween(*_held, wanted) < keepWithin) {
            hold(in);
            return;
        }
        const float a = std::round(wanted);
        _held = a;
        if (_touching) {
            // At 45 degrees the offset is 70.7 pixels each way, rounded to 71, so the finger goes
            // to 341 331.
            const Vec2 to{kTouchOrigin.x + std::round(std::cos(a / kDegrees) * kTouchReach),
                          kTouchOrigin.y + std::round(std::sin(a / kDegrees) * kTouchReach)};
            // A fresh direction can round to the pixel the finger is already on, as when `face`
            // repeats the current one; no event is written then.
            if (to.x != _finger.x || to.y != _finger.y) {
                _finger = to;
                in.events.push_back(fmt::format("touch 0 move {} {}", to.x, to.y));
            }
        } else {
            _stick = fmt::format("{:.3f} {:.3f}", std::cos(a / kDegrees), std::sin(a / kDegrees));
            in.joystick = _stick;
        }
    }
    void hold(FrameInput& in) {
        if (!_touching) in.joystick = _stick;
    }
    // Leaves the frame's joystick empty, which `apply` turns into a release if the stick was in
    // use. A finger goes back to its origin but stays down, so a carried cube is not dropped.
    void rest(FrameInput& in) {
        _held.reset();
        _stick.clear();
        if (_touching && (_finger.x != kTouchOrigin.x || _finger.y != kTouchOrigin.y)) {
            _finger = kTouchOrigin;
            in.events.push_back(fmt::format("touch 0 move {} {}", _finger.x, _finger.y));
        }
    }

    // Plays one frame's input through a one-frame script, so it takes the same path as the file.
    void apply(const FrameInput& in) {
        std::string text;
        const std::string& before = _frames.empty() ? std::string() : _frames.back().joystick;
        if (in.joystick != before)
            text += in.joystick.empty() ? "frame 1 joystick release\n" : "frame 1 joystick " + in.joystick + "\n";
        for (const std::string& e : in.events) text += "frame 1 " + e + "\n";
        if (text.empty()) return;
        host::ScriptParseResult parsed = host::ScriptedInput::parse(text, _route.source);
        if (!parsed) {
            _error = parsed.error;
            return;
        }
        // Starting at the current frame makes the script's frame 1 the very next step.
        _s.input().setScript(std::move(*parsed.script), _s.frame());
    }

    // Joystick ranges and finger events, by level frame (frame 1: the level's first frame).
    std::string compact() const {
        std::vector<std::pair<int, std::string>> lines;  // stable-sorted by frame
        for (std::size_t i = 0; i < _frames.size(); ++i) {
            for (const std::string& e : _frames[i].events) lines.emplace_back(int(i) + 1, e);
        }
        for (std::size_t i = 0; i < _frames.size();) {
            if (_frames[i].joystick.empty()) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j + 1 < _frames.size() && _frames[j + 1].joystick == _frames[i].joystick) ++j;
            // The leading '-' marks a range: the loop below then puts no space after the frame
            // number.
            lines.emplace_back(int(i) + 1, fmt::format("-{} joystick {}", int(j) + 1, _frames[i].joystick));
            i = j + 1;
        }
        std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string out =
            fmt::format("# The solution of {}, written by the route solver (docs/levels.md).\n", _route.source);
        for (const auto& [frame, line] : lines)
            out += "frame " + std::to_string(frame) + (line[0] == '-' ? "" : " ") + line + "\n";
        return out;
    }

    GameSession& _s;
    const Route& _route;
    int _maxFrames;
    // Index of the current step; equal to the number of steps once the route is done.
    std::size_t _index = 0;
    // Frames spent in the current step. The best distance and the frame it was reached in serve
    // `go` and `via` only.
    int _stepFrames = 0;
    float _best = 1e9f;
    int _bestFrame = 0;
    std::optional<float> _held;  // degrees of the held direction
    std::string _stick;          // its script text
    bool _touching = false;
    // Where the finger was last put, compared against to avoid needless moves.
    Vec2 _finger = kTouchOrigin;
    std::vector<FrameInput> _frames;
    std::string _error;
    bool _trace = false;
};

}  // namespace

SolveResult solveRoute(GameSession& session, const Route& route, const SolveOptions& options) {
    return Solver(session, route, options).run();
}

}  // namespace levels
