#include "AutoSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "GameSession.h"
#include "LevelModel.h"
#include "PlanFollower.h"
#include "SpaceTimeSearch.h"
#include "WorldPool.h"
#include "game/Guard.h"
#include "game/HandleController.h"
#include "host/input/ScriptedInput.h"
#include "view/FieldOfView.h"

namespace levels {

namespace {

using host::Vec2;

constexpr float kTolerance = 0.5f;    // units off the plan on the way to a cube
constexpr int kMaxPlans = 25;         // plans made in one follow: the first and the repairs
constexpr int kGrace = 5 * 60;        // frames a proving replay runs past the script's end
constexpr int kCandidateReplays = 6;  // games one candidate may play
constexpr float kCubeHalf = 0.4f;
constexpr float kPlayerRadius = 0.35f;

// How a game of the level is started: from the level list (its saved level number) or a template
// file played on its own.
struct Source {
    std::string name{};
    int savedLevel = 1;
    std::string levelFile{};
    std::string assetDir{};
};

std::unique_ptr<GameSession> startGame(const Source& src, std::string& error) {
    auto game = std::make_unique<GameSession>(
        GameSession::Options{.savedLevel = src.savedLevel, .assetDir = src.assetDir, .levelFile = src.levelFile});
    if (!game->ok()) {
        error = game->error();
        return nullptr;
    }
    game->step();  // the level is built in the game's first frame
    if (game->loadedFrame() < 0 || !game->player()) {
        error = "the level was not loaded";
        return nullptr;
    }
    return game;
}

// A fresh game plays `script` from `delay` frames after the level's first frame.
bool plays(const Source& src, const std::string& script, int delay, int& frames, std::string& reason) {
    host::ScriptParseResult parsed = host::ScriptedInput::parse(script, src.name);
    if (!parsed) {
        reason = parsed.error;
        return false;
    }
    std::unique_ptr<GameSession> game = startGame(src, reason);
    if (!game) return false;
    const int loaded = game->loadedFrame();
    const int limit = delay + parsed.script->lastFrame() + kGrace;
    game->input().setScript(std::move(*parsed.script), loaded + delay);
    const bool decided = game->stepUntil([&] { return game->resultFrame() >= 0; }, limit - (game->frame() - loaded));
    frames = (decided ? game->resultFrame() : game->frame()) - loaded;
    if (!decided) {
        reason = "not completed";
        return false;
    }
    if (game->failed() > 0) {
        reason = "caught by " + game->failedBy();
        return false;
    }
    return true;
}

// One way of trying the level: how cautious, and optionally a cube bump first.
struct Candidate {
    ModelMargins margins;
    int cube = -1;  // index into the model's cubes, -1: no bump
    Vec2 push{};    // the bump's direction (a unit axis)
    int pushFrames = 0;
    bool carry = false;  // carry the cube to `drop` instead, facing `push` when letting go
    Vec2 drop{};
    std::string describe() const {
        if (cube < 0) return fmt::format("walk (margins {:.2f}/{:.2f})", margins.guard, margins.sight);
        if (carry) return fmt::format("carry cube {} to {:.1f} {:.1f}, then walk", cube + 1, drop.x, drop.y);
        return fmt::format("bump cube {} along ({:.0f}, {:.0f}) for {} frames, then walk", cube + 1, push.x, push.y,
                           pushFrames);
    }
};

struct Outcome {
    bool solved = false;
    std::string script;
    int frames = 0;
    long steps = 0;
    int replays = 0;
    std::string reason;
};

class CandidateRun {
public:
    CandidateRun(const Source& src, const Candidate& c, long maxSteps, int horizon, bool trace)
        : _src(src), _c(c), _maxSteps(maxSteps), _horizon(horizon), _trace(trace) {}

    Outcome run() {
        _out.reason = attempt();
        if (_out.solved) _out.reason.clear();
        return _out;
    }

private:
    std::unique_ptr<GameSession> game() {
        if (_out.replays >= kCandidateReplays) return nullptr;
        ++_out.replays;
        std::string error;
        std::unique_ptr<GameSession> g = startGame(_src, error);
        if (!g) _gameError = error;
        return g;
    }
    SearchResult search(const LevelModel& m, SearchRequest q) {
        q.maxSteps = std::max(0L, _maxSteps - _out.steps);
        SearchResult r = searchPlan(m, q);
        _out.steps += r.steps;
        return r;
    }
    // Plans and follows from the game's current frame until the gate is full.
    std::string followToGate(GameSession& g, InputRecorder& rec, const LevelModel& m) {
        const RepairResult r = followWithRepairs(g, rec, m, std::max(0L, _maxSteps - _out.steps), kMaxPlans, _trace);
        _out.steps += r.steps;
        return r.completed ? std::string() : r.reason;
    }

    // Walks to the cube's far side, bumps it and steps back: the prefix recorded in `rec`.
    std::string bump(GameSession& g, InputRecorder& rec, const LevelModel& idle) {
        if (_c.cube < 0 || std::size_t(_c.cube) >= idle.cubes.size()) return "no such cube";
        const Vec2 cube = idle.cubes[std::size_t(_c.cube)];
        const Vec2 spot = cube - _c.push * (kCubeHalf + kPlayerRadius + 0.3f);
        SearchRequest q = searchRequestFrom(idle, g, rec.levelFrames());
        q.staySlots = 2;
        for (int c = 0; c < idle.cells(); ++c)
            if (idle.isWalkable(c) && (idle.centre(c) - spot).magnitude() <= 0.2f) q.goalCells.push_back(c);
        if (q.goalCells.empty()) return "no room behind the cube";
        SearchResult plan = search(idle, q);
        if (!plan.found) return "cannot reach the cube: " + plan.reason;
        // The walk there ends on the goal cell's centre; then straight along the push.
        plan.path.push_back({idle.cellAt(spot), plan.path.back().slot + 1, plan.path.back().mask});
        FollowResult f = followPlan(g, rec, idle, plan.path, kTolerance, 2);
        if (f.outcome != FollowResult::Outcome::NotCompleted) return "on the way to the cube: " + f.reason;
        for (int i = 0; i < _c.pushFrames; ++i) rec.drive(g, quantizedStick(_c.push));
        for (int i = 0; i < 10; ++i) rec.drive(g, quantizedStick(-_c.push));
        // Rest until a slot begins: the recording from here lines up with the slots.
        do rec.drive(g, std::nullopt);
        while (rec.levelFrames() % LevelModel::kSlotFrames != 0);
        if (g.failed() > 0) return "caught while bumping the cube";
        return {};
    }

    // Plans a walk on `m` to within 0.2 of `spot` and follows it (with the finger when `finger`).
    std::string walkTo(GameSession& g, InputRecorder& rec, const LevelModel& m, Vec2 spot, bool finger) {
        SearchRequest q = searchRequestFrom(m, g, rec.levelFrames());
        q.staySlots = 2;
        for (int c = 0; c < m.cells(); ++c)
            if (m.isWalkable(c) && (m.centre(c) - spot).magnitude() <= 0.2f) q.goalCells.push_back(c);
        if (q.goalCells.empty()) return fmt::format("no room to stand at {:.1f} {:.1f}", spot.x, spot.y);
        SearchResult plan = search(m, q);
        if (_trace)
            std::printf("auto %s: walk to %.2f %.2f from level frame %d: %s (%ld steps)\n", _src.name.c_str(), spot.x,
                        spot.y, rec.levelFrames(), plan.found ? "found" : plan.reason.c_str(), plan.steps);
        if (!plan.found) return plan.reason;
        const FollowResult f = followPlan(g, rec, m, plan.path, finger ? 0.7f : kTolerance, 2, finger);
        if (f.outcome != FollowResult::Outcome::NotCompleted) return f.reason;
        return {};
    }

    // Picks the cube up (from the first side a walk reaches), carries it with the finger down to
    // where it lies at `drop`, turns to face `push` and lets go: the prefix recorded in `rec`.
    std::string carryCube(GameSession& g, InputRecorder& rec, const LevelModel& idle) {
        if (std::size_t(_c.cube) >= idle.cubes.size()) return "no such cube";
        const Vec2 cube = idle.cubes[std::size_t(_c.cube)];
        const Vec2 axes[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        std::string why = "no side of the cube to stand at";
        bool reached = false;
        Vec2 facing{};
        for (Vec2 a : axes) {
            const int before = rec.levelFrames();
            why = walkTo(g, rec, idle, cube - a * (kCubeHalf + kPlayerRadius + 0.25f), false);
            if (why.empty()) {
                reached = true;
                facing = a;
                break;
            }
            if (rec.levelFrames() != before) return "on the way to the cube: " + why;
        }
        if (!reached) return why;
        rec.drive(g, quantizedStick(facing * 0.05f));
        rec.drive(g, std::nullopt, {fmt::format("touch 0 down {} {}", kFingerOrigin.x, kFingerOrigin.y)});
        for (int i = 0; i < 50; ++i) rec.drive(g, std::nullopt);
        Player* player = g.player();
        HandleController* hands = player ? player->gameObject().getComponent<HandleController>() : nullptr;
        if (!hands || !hands->handledObject()) return "the cube was not picked up";
        const host::Vec3 held = hands->handledObject()->position() - player->transform().position();
        const float reach = std::sqrt(held.x * held.x + held.z * held.z);
        if (std::string e = walkTo(g, rec, idle, _c.drop - _c.push * reach, true); !e.empty())
            return "carrying the cube: " + e;
        const Vec2 turn{kFingerOrigin.x + std::round(_c.push.x * kFingerReach),
                        kFingerOrigin.y + std::round(_c.push.y * kFingerReach)};
        rec.drive(g, std::nullopt, {fingerMove(turn)});
        rec.drive(g, std::nullopt, {fingerMove(kFingerOrigin)});
        for (int i = 0; i < 6; ++i) rec.drive(g, std::nullopt);
        rec.drive(g, std::nullopt, {fmt::format("touch 0 up {} {}", kFingerOrigin.x, kFingerOrigin.y)});
        // Step back, turned away: a player facing the cube from close by would pick it up again.
        for (int i = 0; i < 8; ++i) rec.drive(g, quantizedStick(-_c.push));
        // Rest while the cube settles, until a slot begins.
        for (int i = 0; i < 20 || rec.levelFrames() % LevelModel::kSlotFrames != 0; ++i) rec.drive(g, std::nullopt);
        if (g.failed() > 0) return "caught while carrying the cube";
        return {};
    }

    std::string attempt() {
        // The guards as they walk with the player standing still.
        std::unique_ptr<GameSession> a = game();
        if (!a) return _gameError.empty() ? "budget of replays used" : _gameError;
        LevelModel model = recordModel(*a, 0, _horizon, _c.margins);
        a.reset();
        if (!model.hasGate) return "the level has no gate";
        InputRecorder prefix;
        if (_c.cube >= 0) {
            // The bump is played in a game of its own, which then records the guards from there.
            std::unique_ptr<GameSession> b = game();
            if (!b) return "budget of replays used";
            if (std::string e = _c.carry ? carryCube(*b, prefix, model) : bump(*b, prefix, model); !e.empty()) return e;
            model = recordModel(*b, prefix.levelFrames(), _horizon, _c.margins);
            if (_trace) {
                std::string where;
                for (Vec2 p : model.cubes) where += fmt::format(" cube {:.2f} {:.2f}", p.x, p.y);
                for (Vec2 p : model.eggs) {
                    int seen = 0;
                    for (int k = 0; k < model.slots; ++k) seen += model.isDanger(model.cellAt(p), model.firstSlot + k);
                    where += fmt::format(" egg {:.2f} {:.2f} in danger {} of {} slots", p.x, p.y, seen, model.slots);
                }
                const Vec2 at = playerPlace(*b);
                std::printf("auto %s: after the prefix, player %.2f %.2f%s\n", _src.name.c_str(), at.x, at.y,
                            where.c_str());
            }
        }
        std::unique_ptr<GameSession> c = game();
        if (!c) return "budget of replays used";
        InputRecorder rec;
        rec.replay(*c, prefix);
        if (c->failed() > 0) return "the bump played again did not repeat";
        if (std::string e = followToGate(*c, rec, model); !e.empty()) return e;
        c.reset();
        // Proven only by a fresh game playing the written script.
        _out.script = rec.script(
            fmt::format("# The solution of {}, found by the automatic solver ({}).\n", _src.name, _c.describe()));
        if (_out.replays >= kCandidateReplays) return "budget of replays used before the proof";
        ++_out.replays;
        std::string reason;
        if (!plays(_src, _out.script, 0, _out.frames, reason)) return "the replay failed: " + reason;
        _out.solved = true;
        return {};
    }

    const Source& _src;
    Candidate _c;
    long _maxSteps;
    int _horizon;
    bool _trace;
    Outcome _out;
    std::string _gameError;
};

// The candidates in the order they are tried: walking with three degrees of caution, then (from
// `cubeWays` on) bumping each cube along the two axes that bring it nearest to where guards walk.
std::vector<Candidate> walkCandidates() {
    std::vector<Candidate> out;
    out.push_back({});
    Candidate wary;
    wary.margins = {.wall = 0.12f, .guard = 0.6f, .sight = 0.45f, .slots = 3};
    out.push_back(wary);
    Candidate bold;
    bold.margins = {.wall = 0.08f, .guard = 0.25f, .sight = 0.15f, .slots = 1};
    out.push_back(bold);
    return out;
}

std::vector<Candidate> cubeCandidates(const Source& src, AutoResult& r) {
    std::vector<Candidate> out;
    std::string error;
    std::unique_ptr<GameSession> g = startGame(src, error);
    ++r.replays;
    if (!g) return out;
    const std::vector<Vec2> cubes = recordModel(*g, 0, LevelModel::kSlotFrames, {}).cubes;
    if (cubes.empty()) return out;
    // Where the guards walk, from a short recording.
    const LevelModel m = recordModel(*g, LevelModel::kSlotFrames, 20 * 60, {});
    const Vec2 axes[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (std::size_t i = 0; i < cubes.size(); ++i) {
        std::vector<std::pair<float, int>> ranked;
        for (int a = 0; a < 4; ++a) {
            const Vec2 to = cubes[i] + axes[a] * 1.0f;
            float nearest = 1e9f;
            for (const auto& slot : m.guards)
                for (Vec2 p : slot) nearest = std::min(nearest, (p - to).magnitude());
            ranked.push_back({nearest, a});
        }
        std::stable_sort(ranked.begin(), ranked.end());
        for (int k = 0; k < 2; ++k)
            for (int frames : {10, 18}) {
                Candidate c;
                c.cube = int(i);
                c.push = axes[ranked[std::size_t(k)].second];
                c.pushFrames = frames;
                out.push_back(c);
            }
    }
    // Carried in front of a sentry's eyes, let go by a player standing beside its fan.
    for (FieldOfView* f : g->world().findObjectsOfType<FieldOfView>()) {
        if (!f->isActiveAndEnabled() || f->gameObject().getComponentInParent<Guard>()) continue;
        const host::Vec3 o = f->transform().position(), fwd = f->transform().forward();
        const Vec2 ahead = Vec2{fwd.x, fwd.z} / std::max(1e-4f, Vec2{fwd.x, fwd.z}.magnitude());
        const Vec2 drop = Vec2{o.x, o.z} + ahead * 1.1f;
        for (std::size_t i = 0; i < cubes.size(); ++i)
            for (Vec2 side : {Vec2{ahead.y, -ahead.x}, Vec2{-ahead.y, ahead.x}}) {
                Candidate c;
                c.cube = int(i);
                c.carry = true;
                c.drop = drop;
                c.push = side;
                out.push_back(c);
            }
    }
    return out;
}

AutoResult solve(const Source& src, const AutoOptions& o) {
    AutoResult r;
    std::vector<Candidate> list = walkCandidates();
    const std::size_t walks = list.size();
    const long candidateSteps = std::max(1L, o.budget.searchSteps / 4);
    // Candidates run in batches of the worlds that run at once, each within its own fixed share of
    // the budget; they are then taken in order, so the first that solves within what the whole
    // budget allows is the answer whatever the batch size.
    const int batch = worldsAtOnce(o.workers);
    std::string lastReason = "no candidate";
    for (std::size_t from = 0, count = 0;; from += count) {
        // The walks first, in batches of their own; the cube bumps only when no walk solved.
        if (from == walks) {
            const std::vector<Candidate> more = cubeCandidates(src, r);
            list.insert(list.end(), more.begin(), more.end());
        }
        if (from >= list.size()) break;
        const std::size_t end = from < walks ? walks : list.size();
        count = std::min(std::size_t(batch), end - from);
        std::vector<Outcome> outcomes(count);
        runWorlds(count, o.workers, [&](std::size_t i) {
            outcomes[i] = CandidateRun(src, list[from + i], candidateSteps, o.horizon, o.trace).run();
        });
        for (std::size_t i = 0; i < count; ++i) {
            const Outcome& out = outcomes[i];
            if (r.replays + out.replays > o.budget.replays || r.searchSteps + out.steps > o.budget.searchSteps) {
                r.reason = fmt::format("budget used ({} search steps, {} replays) after {} of {} ways; the last: {}",
                                       o.budget.searchSteps, o.budget.replays, from + i, list.size(), lastReason);
                return r;
            }
            r.replays += out.replays;
            r.searchSteps += out.steps;
            if (o.trace)
                std::printf("auto %s: %s: %s\n", src.name.c_str(), list[from + i].describe().c_str(),
                            out.solved ? "solved" : out.reason.c_str());
            if (out.solved) {
                r.solved = true;
                r.script = out.script;
                r.frames = out.frames;
                return r;
            }
            lastReason = list[from + i].describe() + ": " + out.reason;
        }
    }
    r.reason = fmt::format("none of {} ways found a solution; the last: {}", list.size(), lastReason);
    return r;
}

void measure(const Source& src, const AutoOptions& o, AutoResult& r) {
    if (!r.solved || !o.measureSlack) return;
    const int batch = worldsAtOnce(o.workers);
    std::vector<char> ok(std::size_t(batch), 0);
    for (int from = 1; from <= o.maxSlack; from += batch) {
        const int count = std::min(batch, o.maxSlack - from + 1);
        runWorlds(std::size_t(count), o.workers, [&](std::size_t i) {
            int frames = 0;
            std::string reason;
            ok[i] = plays(src, r.script, from + int(i), frames, reason) ? 1 : 0;
        });
        for (int i = 0; i < count; ++i)
            if (!ok[std::size_t(i)]) {
                r.slack = from + i - 1;
                return;
            }
    }
    r.slack = std::max(0, o.maxSlack);
    r.slackAtLeast = true;
}

}  // namespace

AutoResult solveAuto(const LevelEntry& level, const AutoOptions& options) {
    const Source src{.name = level.name, .savedLevel = level.number, .assetDir = options.assetDir};
    AutoResult r = solve(src, options);
    measure(src, options, r);
    return r;
}

void measureAutoSlack(const LevelEntry& level, AutoResult& result, const AutoOptions& options) {
    AutoOptions o = options;
    o.measureSlack = true;
    measure({.name = level.name, .savedLevel = level.number, .assetDir = options.assetDir}, o, result);
}

AutoResult solveAutoFile(const std::string& templateFile, const AutoOptions& options) {
    std::string name = templateFile;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(0, dot);
    const Source src{.name = name, .levelFile = templateFile, .assetDir = options.assetDir};
    AutoResult r = solve(src, options);
    measure(src, options, r);
    return r;
}

}  // namespace levels
