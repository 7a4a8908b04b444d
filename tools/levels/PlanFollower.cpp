/*
 * Steers the player of a running game along a searched plan, one frame at a time, and records the
 * input as it goes. The repair loop reads a search request out of the game, searches a plan and
 * follows it; when the player strays too far it searches again from the place reached. Every frame
 * here is played through the recorder's drive step, so the recorder's frame count doubles as the
 * level clock that plan slots are measured against. Stepping the session by another route would
 * shift both the plan and the written script.
 */
#include "PlanFollower.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "game/Chick.h"
#include "host/input/ScriptedInput.h"

namespace levels {

namespace {

using host::Vec2;

constexpr float kStepPerFrame = 4.0f / 60.0f;  // units the player walks in a frame at full stick
constexpr float kRestWithin = 0.01f;           // units: closer than this to the plan, the stick rests
constexpr float kTolerance = 0.5f;             // units off the plan before it is made again
constexpr int kWaitFrames = 4 * 60;            // rest in the gate this long for the chicks to walk in
constexpr int kFetches = 2;                    // walks back to a stuck chick in one follow
constexpr int kGatherFrames = 3 * 60;          // rest after such a walk for the chicks to come near

std::string stickText(Vec2 v) { return fmt::format("{:.3f} {:.3f}", v.x, v.y); }

// The plan's place at level frame `frame` (between the centres of its slots' cells).
Vec2 planned(const LevelModel& m, const std::vector<PlanStep>& path, int frame) {
    // Time in slots since the plan began. With the first step at slot 3, a frame 3.25 slots into
    // the level gives t = 0.25, so the result is 75% of the first cell's centre and 25% of the
    // second's. The steps are indexed by elapsed slots, so the path must be non-empty and hold one
    // step per consecutive slot.
    const float t = float(frame) / float(LevelModel::kSlotFrames) - float(path.front().slot);
    if (t <= 0) return m.centre(path.front().cell);
    const std::size_t i = std::size_t(t);
    // Past the last step the plan stands still in its final cell, which is what keeps the player
    // in place during the wait frames.
    if (i + 1 >= path.size()) return m.centre(path.back().cell);
    const float f = t - float(i);
    return m.centre(path[i].cell) * (1.0f - f) + m.centre(path[i + 1].cell) * f;
}

}  // namespace

// Prints and reads back the text that drive() and script() use, so 1/3 becomes 0.333 in the live
// game as well as in the file.
Vec2 quantizedStick(Vec2 wanted) {
    const std::string text = stickText(wanted);
    float x = 0, y = 0;
    std::sscanf(text.c_str(), "%f %f", &x, &y);
    return {x, y};
}

// Gives the origin when the session has no player. The world's z becomes the y of the plane that
// plans are made in.
Vec2 playerPlace(GameSession& s) {
    Player* p = s.player();
    if (!p) return {};
    const host::Vec3 v = p->transform().position();
    return {v.x, v.z};
}

std::string fingerMove(Vec2 at) { return fmt::format("touch 0 move {} {}", at.x, at.y); }

void InputRecorder::drive(GameSession& s, std::optional<Vec2> stick, const std::vector<std::string>& events) {
    // An unchanged stick needs no new script line, because a single-frame setting stays in force
    // until another replaces it.
    const bool same =
        stick.has_value() == _held.has_value() && (!stick || (stick->x == _held->x && stick->y == _held->y));
    std::string text;
    if (!same) text = stick ? "frame 1 joystick " + stickText(*stick) + "\n" : "frame 1 joystick release\n";
    for (const std::string& e : events) text += "frame 1 " + e + "\n";
    if (!text.empty()) {
        host::ScriptParseResult parsed = host::ScriptedInput::parse(text, "auto");
        // The script starts at the session's current frame, which is why each line above is
        // written for frame 1.
        if (parsed) s.input().setScript(std::move(*parsed.script), s.frame());
    }
    _held = stick;
    _frames.push_back(stick);
    _events.push_back(events);
    s.step();
}

// Goes through drive(), so this recorder ends up holding the frames too. It must not be handed
// itself: each step would lengthen the list it is looping over.
void InputRecorder::replay(GameSession& s, const InputRecorder& other) {
    for (std::size_t i = 0; i < other._frames.size(); ++i) drive(s, other._frames[i], other._events[i]);
}

std::string InputRecorder::script(const std::string& heading) const {
    // Lines by frame; within a frame the joystick first, then the finger, as they were driven.
    std::vector<std::pair<std::size_t, std::string>> lines;
    for (std::size_t i = 0; i < _frames.size();) {
        std::size_t j = i;
        // Exact float comparison is enough to find runs, since sticks that went through
        // quantizedStick() with the same text are the same numbers.
        auto same = [&](std::size_t k) {
            return _frames[k].has_value() == _frames[i].has_value() &&
                   (!_frames[k] || (_frames[k]->x == _frames[i]->x && _frames[k]->y == _frames[i]->y));
        };
        while (j + 1 < _frames.size() && same(j + 1)) ++j;
        // A range lets go after its last frame; a single frame's setting holds on, so a rest after
        // it needs its release.
        if (_frames[i] && i < j) {
            // Indices count from 0 and script frames from 1: equal sticks at indices 0 to 2 become
            // "frame 1-3". A lone stick at index 4 followed by a rest becomes "frame 5" plus a
            // release at frame 6.
            lines.emplace_back(i, fmt::format("frame {}-{} joystick {}", i + 1, j + 1, stickText(*_frames[i])));
        } else if (_frames[i]) {
            lines.emplace_back(i, fmt::format("frame {} joystick {}", i + 1, stickText(*_frames[i])));
            if (j + 1 < _frames.size() && !_frames[j + 1])
                lines.emplace_back(j + 1, fmt::format("frame {} joystick release", j + 2));
        }
        i = j + 1;
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out = heading;
    std::size_t next = 0;
    for (std::size_t f = 0; f < _frames.size(); ++f) {
        for (; next < lines.size() && lines[next].first == f; ++next) out += lines[next].second + "\n";
        for (const std::string& e : _events[f]) out += fmt::format("frame {} {}\n", f + 1, e);
    }
    return out;
}

FollowResult followPlan(GameSession& s, InputRecorder& rec, const LevelModel& m, const std::vector<PlanStep>& path,
                        float tolerance, int waitFrames, bool finger) {
    FollowResult r;
    // The finger is taken to be down at its resting place already; only moves are sent from here.
    Vec2 fingerAt = kFingerOrigin;
    // The finger goes to `to` (when it is not there yet) for the coming frame.
    auto moveFinger = [&](Vec2 to) {
        std::vector<std::string> events;
        if (to.x != fingerAt.x || to.y != fingerAt.y) events.push_back(fingerMove(to));
        fingerAt = to;
        rec.drive(s, std::nullopt, events);
    };
    // Completion and failure are noticed as a rise in the session's counters, so earlier results
    // in the same session do not count.
    const int completedBefore = s.completed(), failedBefore = s.failed();
    const int endFrame = path.back().slot * LevelModel::kSlotFrames + waitFrames;
    while (true) {
        if (s.failed() > failedBefore) {
            r.outcome = FollowResult::Outcome::Caught;
            r.reason = fmt::format("caught by {} in level frame {}", s.failedBy(), rec.levelFrames());
            return r;
        }
        if (s.completed() > completedBefore) {
            r.outcome = FollowResult::Outcome::Completed;
            return r;
        }
        const int n = rec.levelFrames();
        if (n >= endFrame) {
            // The outcome keeps its initial NotCompleted here, which callers tell apart from
            // Diverged.
            r.reason = fmt::format("the chicks did not reach the gate by level frame {}", n);
            return r;
        }
        const Vec2 pos = playerPlace(s);
        if ((planned(m, path, n) - pos).magnitude() > tolerance) {
            r.outcome = FollowResult::Outcome::Diverged;
            r.reason = fmt::format("off the plan at level frame {}", n);
            return r;
        }
        // Aims at the plan's place one frame ahead, while the tolerance check above compares with
        // the present frame.
        const Vec2 d = planned(m, path, n + 1) - pos;
        const float len = d.magnitude();
        if (finger) {
            // Full speed or nothing: walk when that brings the player nearer the plan.
            if (len < kStepPerFrame * 0.6f) {
                moveFinger(kFingerOrigin);
            } else {
                const Vec2 u = d / len;
                // Direction (0.6, 0.8) puts the finger at (330, 340). Rounding to whole pixels
                // also lets small changes of direction pass without a new event.
                moveFinger({kFingerOrigin.x + std::round(u.x * kFingerReach),
                            kFingerOrigin.y + std::round(u.y * kFingerReach)});
            }
            continue;
        }
        if (len < kRestWithin) {
            rec.drive(s, std::nullopt);
            continue;
        }
        // Beyond one step the stick is at full length; nearer, it shrinks in proportion, so half a
        // step away gives length 0.5 and lands on the plan instead of past it.
        const Vec2 wanted = len > kStepPerFrame ? d / len : d / kStepPerFrame;
        rec.drive(s, quantizedStick(wanted));
    }
}

// The following chick farthest from the player when it is more than 1.5 units away.
std::optional<Vec2> strayChick(GameSession& g, const LevelModel&) {
    const Vec2 at = playerPlace(g);
    std::optional<Vec2> far;
    // Serves as both the threshold and the farthest distance so far, so nothing is returned when
    // all the movable chicks are within 1.5 units.
    float best = 1.5f;
    for (Chick* c : g.world().findObjectsOfType<Chick>()) {
        if (!c->canMove()) continue;
        const Vec2 p{c->transform().position().x, c->transform().position().z};
        if ((p - at).magnitude() > best) {
            best = (p - at).magnitude();
            far = p;
        }
    }
    return far;
}

SearchRequest searchRequestFrom(const LevelModel& m, GameSession& g, int levelFrame) {
    SearchRequest q;
    q.startCell = m.cellAt(playerPlace(g));
    // Rounds up to the next slot boundary, as the current slot may be partly over. Until that slot
    // starts, planned() holds the player at the start cell's centre.
    q.startSlot = (levelFrame + LevelModel::kSlotFrames - 1) / LevelModel::kSlotFrames;
    const std::vector<Vec2> left = eggsInLevel(g);
    for (std::size_t e = 0; e < m.eggs.size() && e < 32; ++e) {
        bool there = false;
        // An egg of the model counts as picked up when none left in the level lies within 0.05
        // units of it. The mask has 32 bits, hence the limit on the loop.
        for (Vec2 p : left) there = there || (p - m.eggs[e]).magnitude() < 0.05f;
        if (!there) q.startMask |= 1u << e;
    }
    q.needed = std::max(0, m.target - m.chicks);
    return q;
}

RepairResult followWithRepairs(GameSession& g, InputRecorder& rec, const LevelModel& m, long maxSteps, int maxPlans,
                               bool trace) {
    RepairResult r;
    int fetched = 0;
    while (r.plans < maxPlans) {
        SearchRequest q = searchRequestFrom(m, g, rec.levelFrames());
        // All searches, fetching walks included, draw on one budget: after 300 of 1000 steps the
        // next search may use 700.
        q.maxSteps = std::max(0L, maxSteps - r.steps);
        const SearchResult plan = searchPlan(m, q);
        ++r.plans;
        r.steps += plan.steps;
        if (!plan.found) {
            r.reason = plan.reason;
            return r;
        }
        if (trace)
            std::printf("auto: plan %d of %zu slots from level frame %d (%ld steps)\n", r.plans, plan.path.size(),
                        rec.levelFrames(), plan.steps);
        const FollowResult f = followPlan(g, rec, m, plan.path, kTolerance, kWaitFrames);
        if (f.outcome == FollowResult::Outcome::Completed) {
            r.completed = true;
            return r;
        }
        r.reason = f.reason;
        if (f.outcome == FollowResult::Outcome::NotCompleted && fetched < kFetches) {
            // A chick stuck behind a wall: walk back to it, let the chicks gather, then plan again.
            ++fetched;
            if (std::optional<Vec2> chick = strayChick(g, m)) {
                SearchRequest back = searchRequestFrom(m, g, rec.levelFrames());
                back.maxSteps = std::max(0L, maxSteps - r.steps);
                back.staySlots = 2;
                // Any walkable cell centred within one unit of the chick will do as the end of the
                // walk.
                for (int c = 0; c < m.cells(); ++c)
                    if (m.isWalkable(c) && (m.centre(c) - *chick).magnitude() <= 1.0f) back.goalCells.push_back(c);
                const SearchResult walk = searchPlan(m, back);
                r.steps += walk.steps;
                if (!walk.found) return r;
                if (trace) std::printf("auto: %s, fetching a chick\n", f.reason.c_str());
                // NotCompleted is the expected end of this walk: the player arrived and the level
                // is still running. Any other outcome ends the repairs.
                if (followPlan(g, rec, m, walk.path, kTolerance, 2).outcome != FollowResult::Outcome::NotCompleted)
                    return r;
                // Stops resting as soon as no movable chick is farther than 1.5 units away; the
                // next pass then plans from the new state.
                for (int i = 0; i < kGatherFrames && strayChick(g, m); ++i) rec.drive(g, std::nullopt);
                continue;
            }
        }
        // Only a divergence is worth a new plan at this point; being caught, or a wait that ran
        // out with no chick to fetch, ends here with the follower's reason.
        if (f.outcome != FollowResult::Outcome::Diverged) return r;
        if (trace) std::printf("auto: %s, planning again\n", f.reason.c_str());
    }
    r.reason = "left the plan too often (" + r.reason + ")";
    return r;
}

}  // namespace levels
