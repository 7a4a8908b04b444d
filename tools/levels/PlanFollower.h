// Turns a plan (SpaceTimeSearch.h) into joystick input in a running game: every frame the stick
// points at where the plan wants the player one frame later, as far as it may move in a frame
// (the player walks the stick's length × its speed), and rests while the plan waits. Everything
// given is recorded as an input script whose frame 1 is the level's first frame.
#pragma once

#include <string>
#include <vector>

#include "GameSession.h"
#include "LevelModel.h"
#include "SpaceTimeSearch.h"

namespace levels {

// The input of every level frame, driven one frame at a time through one-frame scripts (the path
// a script file takes), and written out as a compact script: the scripted joystick, and the
// finger's events (script commands such as "touch 0 down 270 260") while a cube is carried.
class InputRecorder {
public:
    InputRecorder() = default;
    // A recorder that already holds these frames (frame 1 first), as if it had driven them.
    explicit InputRecorder(std::vector<std::optional<host::Vec2>> frames)
        : _frames(std::move(frames)), _events(_frames.size()), _held(_frames.empty() ? std::nullopt : _frames.back()) {}
    // Plays one level frame with the stick at `stick` (nullopt: released) and the finger's
    // `events`, and records it.
    void drive(GameSession& session, std::optional<host::Vec2> stick, const std::vector<std::string>& events = {});
    // Plays what `other` recorded again (in a fresh game, from the level's first frame on).
    void replay(GameSession& session, const InputRecorder& other);
    const std::vector<std::optional<host::Vec2>>& frames() const { return _frames; }
    int levelFrames() const { return int(_frames.size()); }
    // The script: one `frame F-L joystick X Y` line per run of equal frames, and the events.
    std::string script(const std::string& heading) const;

private:
    std::vector<std::optional<host::Vec2>> _frames;
    std::vector<std::vector<std::string>> _events;
    std::optional<host::Vec2> _held;
};

// A stick setting as its script text gives it (three decimals), so the recorded game and the
// replayed script see the same numbers.
host::Vec2 quantizedStick(host::Vec2 wanted);

struct FollowResult {
    enum class Outcome { Completed, Caught, Diverged, NotCompleted };
    Outcome outcome = Outcome::NotCompleted;
    std::string reason;
};

// Follows `path` from the session's current level frame (`recorder.levelFrames()`): stops with
// Diverged when the player is more than `tolerance` units off the plan, Caught on a failed level,
// Completed when the gate is full; after the plan's last step it rests up to `waitFrames` for the
// chicks.
// With `finger` the player is steered through the on-screen joystick instead (a finger resting at
// kFingerOrigin, moved kFingerReach pixels along the way), which walks at full speed or not at all.
FollowResult followPlan(GameSession& session, InputRecorder& recorder, const LevelModel& model,
                        const std::vector<PlanStep>& path, float tolerance, int waitFrames, bool finger = false);

// Where the finger rests on the on-screen joystick (pixels, bottom-left origin) and how far it
// moves to steer.
constexpr host::Vec2 kFingerOrigin{270.0f, 260.0f};
constexpr float kFingerReach = 100.0f;
// The script command that puts the finger at `at` ("touch 0 move X Y").
std::string fingerMove(host::Vec2 at);

// Where the player stands now (x, z).
host::Vec2 playerPlace(GameSession& session);

// The search from the game's state at level frame `levelFrame`: the player's cell, the next slot,
// the model's eggs already picked up, the eggs the gate still needs.
SearchRequest searchRequestFrom(const LevelModel& model, GameSession& session, int levelFrame);

struct RepairResult {
    bool completed = false;
    int plans = 0;   // plans made: the first, then one after every divergence
    long steps = 0;  // search steps they took
    std::string reason;
};

// Plans from the game's current frame and follows the plan; where the game leaves it, plans again
// from there (at most `maxPlans` plans, `maxSteps` search steps in all), until the gate is full.
RepairResult followWithRepairs(GameSession& session, InputRecorder& recorder, const LevelModel& model, long maxSteps,
                               int maxPlans = 25, bool trace = false);

}  // namespace levels
