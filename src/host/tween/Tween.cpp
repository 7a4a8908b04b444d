/*
 * Forwards each fluent setting to the state that the handle shares with the runner. An empty
 * handle skips the write and still returns itself, so a chain of settings works on it too.
 */
#include "host/tween/Tween.h"

#include "host/tween/TweenState.h"

namespace host {

Tween& Tween::setEase(Ease ease) {
    if (_state) _state->ease = ease;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    // Ignored after the start, since the delay is compared with the elapsed time only before it.
    if (_state && !_state->started) _state->delay = seconds;
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    if (_state) {
        _state->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        _state->loopType = type;
    }
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (_state) _state->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
    if (_state) _state->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::setIgnoreTimeScale(bool ignore) {
    if (_state) _state->ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::setTarget(const Object* target) {
    // Keeps the life token instead of the pointer, so a step can still ask whether the object is
    // alive after its destruction.
    if (_state) _state->target = target ? target->lifeToken() : nullptr;
    return *this;
}

void Tween::kill(bool complete) {
    if (_state) _state->kill(complete);
}

bool Tween::isActive() const { return _state && _state->active; }

}  // namespace host
