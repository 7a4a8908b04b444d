#include "services/TaskRepeater.h"

#include "host/scene/World.h"

namespace Vantor {

namespace {
float gameTimeOf(const host::Behaviour& b) { return float(b.world().time().time); }

// Clears the busy flag however the task ends, a throw included: a task that fails once must not
// keep the repeater from ever running it again.
struct BusyScope {
    bool& flag;
    explicit BusyScope(bool& f) : flag(f) { flag = true; }
    ~BusyScope() { flag = false; }
};
}  // namespace

TaskRepeater::TaskRepeater(host::Behaviour& owner, float interval, Task task)
    : _owner(&owner), _interval(interval), _task(std::move(task)) {
    _currentTime = gameTimeOf(owner);
}

float TaskRepeater::now() const { return _owner ? gameTimeOf(*_owner) : _currentTime; }

void TaskRepeater::activate() {
    if (_isActive || !_owner) return;
    _isActive = true;
    _updateCoroutine = _owner->startCoroutine(update());
}

void TaskRepeater::deactivate() {
    if (!_isActive) return;
    _isActive = false;
    if (_owner) _owner->stopCoroutine(_updateCoroutine);
    _updateCoroutine = {};
}

host::Routine TaskRepeater::update() {
    while (true) {
        if (!_isBusy && now() - _currentTime >= _interval) {
            {
                BusyScope busy(_isBusy);
                // What the task throws is logged at error level; the routine goes on checking.
                if (_task) host::guardedCall(_task);
            }
            _currentTime = now();
        }
        co_await host::WaitForSeconds(updateFrequency);
    }
}

TaskInterval::TaskInterval(host::Behaviour& owner, float interval, Task task)
    : _owner(&owner), _interval(interval), _task(std::move(task)) {}

bool TaskInterval::requestTaskExecution() {
    if (!_owner) return false;
    if (gameTimeOf(*_owner) - _lastTime < _interval) return false;
    if (_task) _task();
    _lastTime = gameTimeOf(*_owner);
    return true;
}

}  // namespace Vantor
