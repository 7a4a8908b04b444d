// The automatic solver on tiny levels written for the test: the model's cells and guards against
// the game's own, a plan the replay proves, repair after the player is forced off its plan, and a
// level it must report unsolved.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AutoSolver.h"
#include "GameSession.h"
#include "LevelModel.h"
#include "LevelsCommand.h"
#include "PlanFollower.h"
#include "SpaceTimeSearch.h"
#include "TempDir.h"
#include "game/Guard.h"
#include "host/input/ScriptedInput.h"

namespace levels {
namespace {

using host::Vec2;

// At the session's 60 frames a second this is 20 seconds, 1200 frames.
constexpr int kHorizon = 20 * 60;  // the guards recorded ahead: plenty for these small levels

// `children` follows a comma, so it must hold at least one object and must not end in a comma
// itself. The player starts at x 0, z -8 in every level made here.
std::string levelText(const std::string& children) {
    return R"({ "root": { "name": "Level 90", "components": [ { "type": "Level" } ], "children": [
        { "template": "templates/levels/parts/arena_meadow.json" },
        { "template": "templates/player.json", "position": [0, 0, -8] },
)" + children +
           "] } }\n";
}

// An egg and the gate straight ahead, a wall off to the right.
const std::string kOpen = levelText(R"(
    { "template": "templates/levels/parts/wall_meadow.json", "name": "Wall", "position": [3, 0.4, -5], "scale": [2, 0.8, 1] },
    { "template": "templates/egg.json", "name": "Egg", "position": [0, 0.45, -6] },
    { "template": "templates/exit_gate.json", "position": [0, 0, -2],
      "overrides": [ { "component": "ExitGate", "fields": { "_targetEggCount": 1 } } ] })");

// A guard sweeps the way to the gate from side to side (no cone): the walk must be timed.
const std::string kGuarded = levelText(R"(
    { "template": "templates/guard.json", "name": "Guard A", "position": [0, 0, -4],
      "overrides": [ { "path": "Path/Point 0", "position": [-4, 0, 0] },
                     { "path": "Path/Point 1", "position": [0, 0, 0] },
                     { "path": "Path/Point 2", "position": [4, 0, 0] },
                     { "path": "Guard/Vision Cone", "active": false } ] },
    { "template": "templates/egg.json", "name": "Egg", "position": [0, 0.45, -6.5] },
    { "template": "templates/exit_gate.json", "position": [0, 0, -1],
      "overrides": [ { "component": "ExitGate", "fields": { "_targetEggCount": 1 } } ] })");

// The gate in a box of walls.
const std::string kWalledIn = levelText(R"(
    { "template": "templates/levels/parts/wall_meadow.json", "name": "North", "position": [0, 0.4, 6.5], "scale": [5, 0.8, 0.5] },
    { "template": "templates/levels/parts/wall_meadow.json", "name": "South", "position": [0, 0.4, 1.5], "scale": [5, 0.8, 0.5] },
    { "template": "templates/levels/parts/wall_meadow.json", "name": "West", "position": [-2.25, 0.4, 4], "scale": [0.5, 0.8, 5] },
    { "template": "templates/levels/parts/wall_meadow.json", "name": "East", "position": [2.25, 0.4, 4], "scale": [0.5, 0.8, 5] },
    { "template": "templates/egg.json", "name": "Egg", "position": [0, 0.45, -6] },
    { "template": "templates/exit_gate.json", "position": [0, 0, 4],
      "overrides": [ { "component": "ExitGate", "fields": { "_targetEggCount": 1 } } ] })");

// Each test writes its level into the temporary directory and starts as many separate games from
// that file as it needs. The sessions are locals of the tests, so they end before `_dir` is
// removed.
class AutoSolverTest : public ::testing::Test {
protected:
    // The stream is a temporary, closed at the end of its statement, so the file is complete
    // before its path is returned. The name matters: the solver's script heading and the command's
    // report both quote it.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(_dir.file(name + ".json")) << text;
        return _dir.file(name + ".json");
    }
    // The single step loads the level, so every caller gets a game standing at the level's first
    // frame, where recordings and scripts begin. The checks are EXPECTs because ASSERT cannot be
    // used in a function that returns a value.
    std::unique_ptr<GameSession> start(const std::string& file) {
        auto g = std::make_unique<GameSession>(GameSession::Options{.levelFile = file});
        EXPECT_TRUE(g->ok()) << g->error();
        g->step();
        EXPECT_GE(g->loadedFrame(), 0);
        return g;
    }
    // A fresh game plays `script` from the level's first frame: the level frames to its completion,
    // -1 when it is not completed.
    int replay(const std::string& file, const std::string& script) {
        host::ScriptParseResult parsed = host::ScriptedInput::parse(script, "test");
        EXPECT_TRUE(bool(parsed)) << parsed.error;
        if (!parsed) return -1;
        std::unique_ptr<GameSession> g = start(file);
        const int loaded = g->loadedFrame();
        // Read now, because the script is moved into the input system on the next line.
        const int last = parsed.script->lastFrame();
        g->input().setScript(std::move(*parsed.script), loaded);
        // Allows 300 frames, five seconds, after the last input for the result to arrive. A
        // failure counts against the script even if a result frame was recorded.
        if (!g->stepUntil([&] { return g->resultFrame() >= 0; }, last + 300) || g->failed() > 0) return -1;
        // Counted from the load, not from the start of the game: loaded in frame 1 with the result
        // in frame 601 gives 600.
        return g->resultFrame() - loaded;
    }
    TempDir _dir;
};

TEST_F(AutoSolverTest, CellsAreWalkableWhereThePlayerTouchesNoCollider) {
    const std::string file = write("open", kOpen);
    std::unique_ptr<GameSession> g = start(file);
    // This level has no guards, so ten recorded frames are enough for its cells, egg and gate.
    const LevelModel m = recordModel(*g, 0, 10, {});
    const struct {
        // A Vec2 of the model is the floor seen from above: its y is the world's z.
        Vec2 at;
        bool walkable;
    } cases[] = {
        {{0, 0}, true},      {{0, -8}, true},    {{-3, 5}, true},     // open floor
        {{3, -5}, false},    {{2.2, -5}, false}, {{3, -4.3}, false},  // the wall and a player's radius round it
        {{0.8, -5}, true},   {{3, -3.6}, true},                       // clear of it
        {{-5.95, 0}, false}, {{0, 9.95}, false},                      // the border walls
    };
    for (const auto& c : cases) EXPECT_EQ(m.isWalkable(m.cellAt(c.at)), c.walkable) << c.at.x << " " << c.at.y;
    // A point outside the grid has no cell; -1 is not an index to look up.
    EXPECT_EQ(m.cellAt({-7, 0}), -1);
    ASSERT_EQ(m.eggs.size(), 1u);
    EXPECT_NEAR(m.eggs[0].y, -6, 1e-3);
    EXPECT_TRUE(m.hasGate);
    // Comes from the `_targetEggCount` override in the level text.
    EXPECT_EQ(m.target, 1);
    EXPECT_NEAR(m.gate.y, -2, 1e-3);
}

TEST_F(AutoSolverTest, TheGuardsTimelineIsTheGamesOwnGuardsAndItsDanger) {
    const std::string file = write("guarded", kGuarded);
    std::unique_ptr<GameSession> recorded = start(file);
    const LevelModel m = recordModel(*recorded, 0, 600, {});
    // Ends the recording game before the next one starts. The comparison then runs in a fresh
    // game, so it also shows that the guard moves alike from one game to another.
    recorded.reset();
    ASSERT_EQ(m.slots, 600 / LevelModel::kSlotFrames);

    std::unique_ptr<GameSession> g = start(file);
    std::vector<Guard*> guards = g->world().findObjectsOfType<Guard>();
    ASSERT_EQ(guards.size(), 1u);
    float travelled = 0;
    // Slot 0 is compared before any step and slot 1 after kSlotFrames frames; the step therefore
    // stands at the end of the body. Moving it to the top would compare each slot with the
    // following one's position.
    for (int slot = 0; slot < m.slots; ++slot) {
        const host::Vec3 p = guards[0]->transform().position();
        ASSERT_EQ(m.guards[std::size_t(slot)].size(), 1u);
        const Vec2 q = m.guards[std::size_t(slot)][0];
        EXPECT_FLOAT_EQ(q.x, p.x) << "slot " << slot;
        EXPECT_FLOAT_EQ(q.y, p.z) << "slot " << slot;
        if (slot > 0) travelled += (q - m.guards[std::size_t(slot) - 1][0]).magnitude();
        EXPECT_TRUE(m.isDanger(m.cellAt(q), slot)) << "slot " << slot;
        // The offsets go along z, across the guard's lane, which runs along x. With its cone
        // switched off, the danger must reach 1.2 from the guard but no longer 2.5.
        EXPECT_TRUE(m.isDanger(m.cellAt(q + Vec2{0, 1.2f}), slot)) << "within reach, slot " << slot;
        EXPECT_FALSE(m.isDanger(m.cellAt(q + Vec2{0, 2.5f}), slot)) << "out of reach, slot " << slot;
        g->step(LevelModel::kSlotFrames);
    }
    // The lane runs from x -4 to 4, so more than 8 units is more than one full crossing.
    EXPECT_GT(travelled, 8.0f);  // it walked its lane, not stood still
}

TEST_F(AutoSolverTest, ASolvedLevelsScriptCompletesItInAFreshGame) {
    const std::string file = write("guarded", kGuarded);
    // The budget is counted in search steps and replays, not in time, so the outcome does not
    // depend on the speed of the machine.
    const AutoResult r = solveAutoFile(file, {.budget = {.searchSteps = 400'000, .replays = 12}, .horizon = kHorizon});
    ASSERT_TRUE(r.solved) << r.reason;
    EXPECT_TRUE(r.reason.empty());
    // rfind with position 0 matches only at the very start, which makes this a test for the
    // heading.
    EXPECT_EQ(r.script.rfind("# The solution of guarded", 0), 0u) << r.script;
    // The frame count the solver reports must be the one an independent game needs, not just close
    // to it.
    EXPECT_EQ(replay(file, r.script), r.frames);
    EXPECT_GT(r.frames, 0);
    EXPECT_GT(r.searchSteps, 0);
    EXPECT_LE(r.replays, 12);
}

TEST_F(AutoSolverTest, TheSameLevelGivesTheSameSolutionWithMoreWorkers) {
    const std::string file = write("guarded", kGuarded);
    const AutoBudget budget{.searchSteps = 400'000, .replays = 12};
    const AutoResult one = solveAutoFile(file, {.budget = budget, .workers = 1, .horizon = kHorizon});
    const AutoResult three = solveAutoFile(file, {.budget = budget, .workers = 3, .horizon = kHorizon});
    ASSERT_TRUE(one.solved) << one.reason;
    EXPECT_EQ(three.script, one.script);
    // The counts must match as well as the script: if they varied with the number of workers, the
    // budget would run out at different points and a harder level could be solved with one setting
    // only.
    EXPECT_EQ(three.searchSteps, one.searchSteps);
    EXPECT_EQ(three.replays, one.replays);
}

TEST_F(AutoSolverTest, APlayerForcedOffThePlanIsLedBackByANewPlan) {
    const std::string file = write("guarded", kGuarded);
    std::unique_ptr<GameSession> a = start(file);
    const LevelModel m = recordModel(*a, 0, kHorizon, {});
    a.reset();

    std::unique_ptr<GameSession> g = start(file);
    // One recorder serves the whole run: the start of the plan, the push and the repairs. Anything
    // driven past it would be missing from the script replayed at the end.
    InputRecorder rec;
    SearchRequest q = searchRequestFrom(m, *g, 0);
    const SearchResult plan = searchPlan(m, q);
    ASSERT_TRUE(plan.found) << plan.reason;
    // The first eight steps are cut off below, so a longer plan is needed for something to remain
    // unwalked.
    ASSERT_GT(plan.path.size(), 12u);
    // The first part of the plan, then a push to the left the plan knows nothing of.
    const std::vector<PlanStep> first(plan.path.begin(), plan.path.begin() + 8);
    // Running out of steps before the gate is NotCompleted, which is distinct from leaving the
    // path.
    EXPECT_EQ(followPlan(*g, rec, m, first, 0.5f, 0).outcome, FollowResult::Outcome::NotCompleted);
    // Half a second of full stick to the left, sent through `rec` so that the replayed script
    // contains the push too.
    for (int i = 0; i < 30; ++i) rec.drive(*g, Vec2{-1, 0});
    // The original plan is tried again from its beginning with the player now elsewhere; the
    // follower has to notice this and not steer on blindly.
    const FollowResult off = followPlan(*g, rec, m, plan.path, 0.5f, 60);
    EXPECT_EQ(off.outcome, FollowResult::Outcome::Diverged) << off.reason;

    // Continues in the same game from wherever the failed attempt left the player, so at least one
    // new plan has to be made.
    const RepairResult r = followWithRepairs(*g, rec, m, 400'000);
    ASSERT_TRUE(r.completed) << r.reason;
    EXPECT_GE(r.plans, 1);
    // The script starts at the level's first frame and includes the detour, so a fresh game must
    // go through the same push and still finish.
    EXPECT_GT(replay(file, rec.script("# repaired\n")), 0);
}

TEST_F(AutoSolverTest, AGateWalledInIsReportedUnsolvedAndNothingIsWritten) {
    const std::string file = write("walled", kWalledIn);
    const AutoResult r = solveAutoFile(file, {.budget = {.searchSteps = 50'000, .replays = 8}, .horizon = kHorizon});
    EXPECT_FALSE(r.solved);
    EXPECT_TRUE(r.script.empty());
    // The reason must name the missing way, not an exhausted budget; the two call for different
    // changes to a level.
    EXPECT_NE(r.reason.find("no walk reaches the eggs and the gate"), std::string::npos) << r.reason;
    EXPECT_LE(r.replays, 8);

    std::ostringstream out, err;
    const std::string written = _dir.file("walled.txt");
    // The same level through the command line: 1 is the exit code for an unsolved level, and the
    // report goes to `out`.
    EXPECT_EQ(runLevelsCommand({"solve", file, "--auto", "--replays", "1", "--out", written}, out, err), 1);
    EXPECT_NE(out.str().find("walled: not solved"), std::string::npos) << out.str();
    // An unsolved level must leave no file behind that could be taken for a solution.
    EXPECT_FALSE(std::filesystem::exists(written));
}

// The written script holds the stick in every frame exactly as recorded: a rest after a single
// frame's setting needs its release, a range lets go by itself.
TEST(InputRecorderScript, EveryFrameOfTheScriptHoldsTheRecordedStick) {
    using Frames = std::vector<std::optional<Vec2>>;
    // A missing value means the stick is released, which is not the same as a stick held at {0,
    // 0}. These numbers are exact in binary, so writing them as text and parsing them back loses
    // nothing.
    const Vec2 a{0.5f, 0.25f}, b{-1, 0}, c{0, 1};
    const struct {
        const char* name;
        Frames frames;
    } cases[] = {
        {"a single frame, then rests", {a, std::nullopt, std::nullopt}},
        {"a run, a rest, a single frame at the end", {a, a, std::nullopt, b}},
        {"single frames back to back", {a, b, c, std::nullopt}},
        {"a rest first, then a run", {std::nullopt, a, a, a}},
    };
    for (const auto& k : cases) {
        const std::string text = InputRecorder(k.frames).script("# test\n");
        host::ScriptParseResult parsed = host::ScriptedInput::parse(text, "test");
        ASSERT_TRUE(bool(parsed)) << k.name << ": " << parsed.error;
        // Lives across the frames, as a stick stays set until an action changes it. For {a, rest,
        // rest} the set comes in frame 1; without a release in frame 2, `held` would still be a
        // there and the check would fail.
        std::optional<Vec2> held;
        for (std::size_t f = 0; f < k.frames.size(); ++f) {
            // Script frames count from 1, so index 0 of the recording is frame 1.
            for (const host::InputAction& act : parsed.script->actionsAt(int(f) + 1)) {
                if (act.kind == host::InputActionKind::JoystickSet) held = act.value;
                if (act.kind == host::InputActionKind::JoystickRelease) held.reset();
            }
            // Has to be an ASSERT: the lines below read the recorded value, which exists only if
            // both sides agree.
            ASSERT_EQ(held.has_value(), k.frames[f].has_value()) << k.name << ", frame " << f + 1 << "\n" << text;
            if (held) {
                EXPECT_FLOAT_EQ(held->x, k.frames[f]->x) << k.name << ", frame " << f + 1;
                EXPECT_FLOAT_EQ(held->y, k.frames[f]->y) << k.name << ", frame " << f + 1;
            }
        }
    }
}

}  // namespace
}  // namespace levels
