/*
 * Keeps tween states in a vector in the order they were added and steps them once in each
 * after-update. Ending a tween only clears its active flag; the entry is erased after the step
 * walk, so indices hold while callbacks add or kill tweens. The walks fix their count beforehand,
 * which leaves out tweens added meanwhile.
 */
#include "host/tween/TweenRunner.h"

#include <algorithm>

#include "host/scene/World.h"
#include "host/tween/TweenState.h"

namespace host {

TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;

Tween TweenRunner::add(std::unique_ptr<TweenDriver> driver, float duration) {
    auto state = std::make_shared<TweenState>();
    state->driver = std::move(driver);
    state->duration = std::max(duration, 0.0f);
    // Copied here, so a later setDefaultEase does not change this tween.
    state->ease = _defaultEase;
    _tweens.push_back(state);
    return Tween(std::move(state));
}

int TweenRunner::killTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    for (std::size_t i = 0, n = _tweens.size(); i < n; ++i) {
        // Hold the state: a completion callback may add tweens and move the vector.
        std::shared_ptr<TweenState> s = _tweens[i];
        if (s->active && s->targets(*target)) {
            s->kill(complete);
            ++killed;
        }
    }
    return killed;
}

int TweenRunner::killAll(bool complete) {
    int killed = 0;
    for (std::size_t i = 0, n = _tweens.size(); i < n; ++i) {
        std::shared_ptr<TweenState> s = _tweens[i];
        if (s->active) {
            s->kill(complete);
            ++killed;
        }
    }
    return killed;
}

int TweenRunner::activeCount() const {
    return int(std::count_if(_tweens.begin(), _tweens.end(), [](auto& s) { return s->active; }));
}

void TweenRunner::onAfterUpdate(World& world) {
    const Time& time = world.time();
    // Tweens added by callbacks during this walk are appended past `n` and wait for the next frame.
    for (std::size_t i = 0, n = _tweens.size(); i < n; ++i) {
        // A plain pointer is enough: when a callback makes the vector grow, only the shared
        // pointers move, not the state they own.
        TweenState* s = _tweens[i].get();
        s->step(s->ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
    }
    _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(), [](auto& s) { return !s->active; }), _tweens.end());
}

void TweenRunner::onShutdown(World&) {
    // Handles can outlive the vector, so the flag is cleared for isActive to return false on them.
    // No completion callback runs.
    for (auto& s : _tweens) s->active = false;
    _tweens.clear();
}

}  // namespace host
