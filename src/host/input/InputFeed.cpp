/*
 * Routes input actions to the state at once or through a queue, except for size changes, which
 * skip the queue.
 */
#include "host/input/InputFeed.h"

#include "host/input/Input.h"

namespace host {

void InputFeed::post(const InputAction& action) {
    if (_immediate)
        _input.apply(action);
    else
        _pending.push_back(action);
}

void InputFeed::resize(int width, int height) {
    _input.apply({InputActionKind::ScreenSize, 0, {float(width), float(height)}, {}});
}

void InputFeed::flush() {
    auto pending = std::move(_pending);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    _pending.clear();
    for (const InputAction& a : pending) _input.apply(a);
}

}  // namespace host
