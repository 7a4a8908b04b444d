// Two small schedulers of a task (a callback without arguments), in game time:
//   TaskRepeater runs it every `Frequency` seconds from a frame routine on its owner, checking on a
//   0.2 s grid; TaskInterval runs it on request only when the interval has passed since its last run.
// The owner must outlive them (or at least their use); neither is a component.
#pragma once

#include <functional>

#include "host/core/Object.h"
#include "host/routines/Routine.h"

namespace host {
class Behaviour;
}

namespace Vantor {

class TaskRepeater {
public:
    using Task = std::function<void()>;

    TaskRepeater(host::Behaviour& owner, float interval, Task task);

    // Starts the routine on the owner (the first check is at once); does nothing while active.
    void activate();
    // Stops the routine; does nothing while inactive.
    void deactivate();

    float Frequency() const { return _interval; }
    void setFrequency(float seconds) { _interval = seconds; }
    bool isActive() const { return _isActive; }
    bool isBusy() const { return _isBusy; }

    float updateFrequency = 0.2f;  // seconds between checks

private:
    host::Routine update();
    float now() const;

    host::Ref<host::Behaviour> _owner;
    float _currentTime = -1.0f;  // game time of the last run (construction time before the first)
    float _interval;
    Task _task;
    bool _isBusy = false;
    bool _isActive = false;
    host::RoutineHandle _updateCoroutine;
};

class TaskInterval {
public:
    using Task = std::function<void()>;

    TaskInterval(host::Behaviour& owner, float interval, Task task);

    // Runs the task when `interval` seconds of game time have passed since its last run (its
    // "last run" is at -1 before the first); true when it ran.
    bool requestTaskExecution();

private:
    host::Ref<host::Behaviour> _owner;  // kept, not used
    float _interval;
    Task _task;
    float _lastTime = -1.0f;
};

}  // namespace Vantor
