#include "host/tween/TweenState.h"

#include "host/scene/World.h"

namespace host {

void TweenState::step(double dt) {
    if (!active) return;
    if (targetGone()) {
        active = false;
        return;
    }
    if (!guardedCall([&] { advance(dt); })) active = false;
}

void TweenState::begin() {
    started = true;
    elapsed = 0.0;
    if (driver) driver->begin();
}

void TweenState::advance(double dt) {
    if (!started) {
        // The delay counts in `elapsed` until the start; what is left of the step goes to cycle 0.
        elapsed += dt;
        if (elapsed < delay) return;
        dt = elapsed - delay;
        begin();
        if (!active) return;
    }
    elapsed += dt;
    for (;;) {
        if (duration > 0.0f && elapsed < duration) {
            float p = float(elapsed / duration);
            if (driver) driver->apply(evaluateEase(ease, cycleEndsAtEnd() ? p : 1.0f - p));
            if (active && onUpdate) onUpdate();
            return;
        }
        if (lastCycle()) {
            complete();
            return;
        }
        if (duration <= 0.0f) {
            // Endless loops of no length run one cycle per step.
            if (driver) driver->applyExact(cycleEndsAtEnd());
            if (active && onUpdate) onUpdate();
        }
        elapsed = duration > 0.0f ? elapsed - duration : 0.0;
        ++cycle;
        if (loopType == LoopType::Incremental && driver) driver->advanceCycle();
        if (!active || duration <= 0.0f) return;
    }
}

void TweenState::complete() {
    active = false;
    if (targetGone()) return;  // destroyed by a callback of this very step
    if (driver) driver->applyExact(cycleEndsAtEnd());
    if (onUpdate) onUpdate();
    if (onComplete) onComplete();
}

void TweenState::kill(bool completeIt) {
    if (!active) return;
    if (!completeIt || targetGone()) {
        active = false;
        return;
    }
    bool ok = guardedCall([&] {
        if (!started) begin();
        // A finite tween ends at the end of its final cycle; an endless one at that of the current.
        while (loops >= 0 && !lastCycle()) {
            ++cycle;
            if (loopType == LoopType::Incremental && driver) driver->advanceCycle();
        }
        complete();
    });
    if (!ok) active = false;
}

}  // namespace host
