// Handle of one value tween or delayed call, with fluent settings:
//   host::localMoveY(panel, 0.0f, 0.4f).setEase(host::Ease::OutBack).onComplete([this] { done(); });
// Settings apply from the next tween update; a tween never steps within the call that creates it.
// Durations and delays are in seconds of game time (scaled), or of real time with
// setIgnoreTimeScale. A completed tween's value is exactly its end value. Handles stay harmless
// after the tween has ended; a default-constructed handle is inert.
#pragma once

#include <functional>
#include <memory>

#include "host/tween/Ease.h"

namespace host {

class Object;
struct TweenState;

// Restart: every cycle runs from the start to the end value. Yoyo: odd cycles run back, mirrored
// in time. Incremental: every cycle continues from the previous end, adding the same change again.
enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> state) : _state(std::move(state)) {}

    Tween& setEase(Ease ease);
    // Seconds before the tween starts (and reads its start value); only before it has started.
    Tween& setDelay(float seconds);
    // `count` cycles in all; -1 (or any negative count) loops until killed; 0 counts as 1.
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    // Once, after the final value has been written. Not called when killed without completing,
    // or when the target is destroyed.
    Tween& onComplete(std::function<void()> fn);
    // After every step that wrote a value.
    Tween& onUpdate(std::function<void()> fn);
    Tween& setIgnoreTimeScale(bool ignore = true);
    // The object the tween animates: killTweensOf finds it by this, and the tween ends quietly
    // (no value written, no callback) once the object is destroyed.
    Tween& setTarget(const Object* target);

    // Ends the tween. With `complete`, the end value is written and the completion callback runs
    // first (an endless tween ends at the end of its current cycle).
    void kill(bool complete = false);
    bool isActive() const;
    bool operator==(const Tween& o) const { return _state == o._state; }

private:
    std::shared_ptr<TweenState> _state;
};

}  // namespace host
