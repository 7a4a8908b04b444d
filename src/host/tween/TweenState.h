// Internal state of one tween, shared by the runner and the handles; see Tween.h for semantics.
#pragma once

#include <functional>
#include <memory>

#include "host/core/Object.h"
#include "host/tween/Tween.h"
#include "host/tween/TweenDriver.h"

namespace host {

struct TweenState {
    std::unique_ptr<TweenDriver> driver;  // null for a delayed call
    float duration = 0.0f;                // of one cycle, seconds
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    int loops = 1;  // negative: endless
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::shared_ptr<const ObjectLife> target;

    bool active = true;
    bool started = false;
    int cycle = 0;
    double elapsed = 0.0;  // in the current cycle (or of the delay, before the start)

    // Advances by `dt` seconds. Exceptions from drivers and callbacks are logged; they end the tween.
    void step(double dt);
    void kill(bool complete);
    bool targetGone() const { return target && !target->alive; }
    bool targets(const Object& o) const { return target && target.get() == o.lifeToken().get(); }

private:
    void begin();
    void advance(double dt);
    void complete();
    bool cycleEndsAtEnd() const { return !(loopType == LoopType::Yoyo && cycle % 2 == 1); }
    bool lastCycle() const { return loops >= 0 && cycle + 1 >= loops; }
};

}  // namespace host
