// The World system that runs value tweens (Tween.h), in the after-update phase right after the
// frame routines, in game time unless a tween ignores the time scale. A tween added earlier in the
// frame (by an update hook or a routine) takes its first step in this frame's tween phase; one added
// while the runner steps (by a completion callback, say) in the next frame's. Tweens step in the
// order they were added.
// The factory functions of Tweens.h and TransformTweens.h add tweens to the current world's runner.
#pragma once

#include <memory>
#include <vector>

#include "host/scene/WorldSystem.h"
#include "host/tween/Tween.h"
#include "host/tween/TweenDriver.h"

namespace host {

class Object;

class TweenRunner final : public WorldSystem {
public:
    TweenRunner();
    ~TweenRunner() override;

    // A tween of `duration` seconds per cycle driven by `driver`; a null driver makes a delayed call
    // (only timing and callbacks). Negative durations count as 0: done at the first step.
    Tween add(std::unique_ptr<TweenDriver> driver, float duration);
    // Kills the active tweens whose target is `target`; returns how many. Tweens that completion
    // callbacks start meanwhile are not killed.
    int killTweensOf(const Object* target, bool complete = false);
    int killAll(bool complete = false);
    int activeCount() const;

    // The curve new tweens start with (a project setting).
    void setDefaultEase(Ease ease) { _defaultEase = ease; }
    Ease defaultEase() const { return _defaultEase; }

    void onAfterUpdate(World& world) override;
    void onShutdown(World& world) override;

private:
    std::vector<std::shared_ptr<TweenState>> _tweens;
    Ease _defaultEase = kDefaultEase;
};

}  // namespace host
