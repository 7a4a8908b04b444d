/*
 * Drives started routines as tasks in one list, in start order. Starting one runs its body at
 * once; each suspension then leaves a wait in the task, which is armed with a frame or deadline,
 * and the after-update or end-of-frame pass resumes the coroutine when that is met. Ending a task
 * marks it dead and destroys its coroutine, but it stays listed until a pass ends with no other
 * pass or run in progress, so the walks' indices hold while routines start and stop one another.
 */
#include "host/routines/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "host/core/Log.h"
#include "host/scene/World.h"

namespace host {

namespace {
// Game and real time are sums of float frame durations; a deadline met to within a microsecond is
// met, so that 30 frames of 1/60 s count as half a second.
constexpr double kDeadlineSlack = 1e-6;
}  // namespace

struct RoutineScheduler::Task {
    std::uint64_t id = 0;
    const Behaviour* owner = nullptr;
    std::shared_ptr<const ObjectLife> ownerLife;
    Routine routine;
    // The routine's coroutines hold pointers to this, so a started task must keep its address: the
    // lists move the unique_ptr, not the task.
    detail::RoutineWait wait;
    double deadline = 0.0;
    // After-update waits resume in a frame later than this one; end-of-frame waits in this frame
    // or later.
    int frame = 0;
    bool running = false;
    bool dead = false;
};

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    for (auto& t : _tasks)
        if (!t->dead) finish(*t);
}

RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine routine) {
    if (routine.done() || _shutDown || !owner.alive()) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Log::warning("Routine not started: scene object '" + owner.name() + "' is inactive.");
        return {};
    }
    std::unique_ptr<Task> owned;
    if (_spare.empty()) {
        owned = std::make_unique<Task>();
    } else {
        owned = std::move(_spare.back());
        _spare.pop_back();
    }
    Task& task = *owned;
    // A spare task still has its dead flag and last wait; both must be cleared before reuse.
    task = Task{};
    task.id = ++_nextId;
    task.owner = &owner;
    task.ownerLife = owner.lifeToken();
    task.routine = std::move(routine);
    task.routine.handle().promise().wait = &task.wait;
    task.wait.resumeAt = task.routine.handle();
    // Listed before its first run, so the body can already be counted, or stopped through
    // stopAll().
    _tasks.push_back(std::move(owned));
    RoutineHandle handle{task.id};
    run(task, owner.world().time());
    return handle;
}

RoutineScheduler::Task* RoutineScheduler::find(std::uint64_t id) const {
    if (id == 0) return nullptr;
    for (auto& t : _tasks)
        if (t->id == id && !t->dead) return t.get();
    return nullptr;
}

void RoutineScheduler::stop(const RoutineHandle& handle) {
    if (Task* t = find(handle.id)) end(*t);
}

void RoutineScheduler::stopAll(const Behaviour& owner) {
    // Destroying a frame runs destructors that may start routines: walk by index.
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        Task& t = *_tasks[i];
        // A new behaviour may get the address of a destroyed one, so the life token must match
        // too.
        if (!t.dead && t.owner == &owner && t.ownerLife == owner.lifeToken()) end(t);
    }
}

bool RoutineScheduler::isRunning(const RoutineHandle& handle) const { return find(handle.id) != nullptr; }

int RoutineScheduler::count() const {
    return int(std::count_if(_tasks.begin(), _tasks.end(), [](auto& t) { return !t->dead; }));
}

int RoutineScheduler::countOf(const Behaviour& owner) const {
    return int(std::count_if(_tasks.begin(), _tasks.end(), [&](auto& t) { return !t->dead && t->owner == &owner; }));
}

void RoutineScheduler::run(Task& task, const Time& time) {
    ++_depth;
    task.running = true;
    // An awaitable of another kind writes no wait; clearing the last one lets that be told apart
    // below.
    task.wait.kind = detail::WaitKind::None;
    task.wait.resumeAt.resume();
    task.running = false;
    if (task.wait.stopped || task.routine.done()) {
        finish(task);
    } else if (task.wait.kind == detail::WaitKind::None) {
        std::string owner = task.ownerLife->alive ? "'" + task.owner->name() + "'" : "a destroyed behaviour";
        Log::error("Routine of " + owner + " awaited something that is not a routine wait; it ends.");
        finish(task);
    } else {
        arm(task, time);
    }
    --_depth;
}

void RoutineScheduler::arm(Task& task, const Time& time) {
    task.frame = time.frameCount;
    switch (task.wait.kind) {
        case detail::WaitKind::GameTime:
            task.deadline = time.time + task.wait.seconds;
            break;
        case detail::WaitKind::RealTime:
            task.deadline = time.unscaledTime + task.wait.seconds;
            break;
        case detail::WaitKind::EndOfFrame:
            // Begun during update of frame 7, the wait ends in frame 7; begun in the end-of-frame
            // pass or before the next frame begins, it gets 8.
            if (!_frameOpen || _inEndOfFrame) task.frame += 1;
            break;
        default:
            break;
    }
}

void RoutineScheduler::end(Task& task) {
    // A running coroutine must not be destroyed, so it is only marked; run() or readyAfterUpdate()
    // finishes it once control returns.
    if (task.running)
        task.wait.stopped = true;
    else
        finish(task);
}

void RoutineScheduler::finish(Task& task) {
    if (task.dead) return;
    // Marked dead first: destructors run by the reset may call back into the scheduler and must no
    // longer find this task.
    task.dead = true;
    task.owner = nullptr;
    task.ownerLife.reset();
    // Destroying the root frame destroys the nested routines it awaits with it.
    Routine frame = std::move(task.routine);
    frame.reset();
}

bool RoutineScheduler::readyAfterUpdate(Task& task, const Time& time) {
    // A wait armed in frame 7 is first looked at in frame 8, even one of zero seconds.
    if (time.frameCount <= task.frame) return false;
    switch (task.wait.kind) {
        case detail::WaitKind::Frame:
            return true;
        case detail::WaitKind::GameTime:
            return time.time + kDeadlineSlack >= task.deadline;
        case detail::WaitKind::RealTime:
            return time.unscaledTime + kDeadlineSlack >= task.deadline;
        case detail::WaitKind::Predicate: {
            // The predicate lives in the routine's frame: keep the frame while it runs.
            task.running = true;
            bool ready = false;
            bool ok = guardedCall([&] { ready = task.wait.test(task.wait.predicate) == task.wait.expect; });
            task.running = false;
            // A predicate may stop its own routine; end() then only set the flag, so the frame is
            // destroyed here.
            if (!ok || task.wait.stopped) {
                finish(task);
                return false;
            }
            return ready;
        }
        default:
            return false;
    }
}

void RoutineScheduler::onFrameBegin(World&) { _frameOpen = true; }

void RoutineScheduler::onAfterUpdate(World& world) {
    const Time& time = world.time();
    ++_depth;
    // The size is read anew each time: a routine started during the pass is visited too, but its
    // frame number holds it back.
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        Task& t = *_tasks[i];
        if (t.dead || t.running || t.wait.kind == detail::WaitKind::EndOfFrame) continue;
        if (!t.ownerLife->alive) {
            finish(t);
            continue;
        }
        if (readyAfterUpdate(t, time)) run(t, time);
    }
    --_depth;
    compact();
}

void RoutineScheduler::onEndOfFrame(World& world) {
    const Time& time = world.time();
    _inEndOfFrame = true;
    ++_depth;
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        Task& t = *_tasks[i];
        if (t.dead || t.running || t.wait.kind != detail::WaitKind::EndOfFrame || time.frameCount < t.frame) continue;
        if (!t.ownerLife->alive)
            finish(t);
        else
            run(t, time);
    }
    --_depth;
    _inEndOfFrame = false;
    _frameOpen = false;
    compact();
}

void RoutineScheduler::onShutdown(World&) {
    // Set first, so destructors run by the loop cannot start new routines.
    _shutDown = true;
    ++_depth;
    for (std::size_t i = 0; i < _tasks.size(); ++i)
        if (!_tasks[i]->dead) end(*_tasks[i]);
    --_depth;
    compact();
}

void RoutineScheduler::compact() {
    if (_depth > 0) return;
    // Live tasks slide down in order: with [dead, B, C], B goes to slot 0 and C to slot 1, then
    // the resize to 2 drops the emptied tail.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        if (_tasks[i]->dead)
            _spare.push_back(std::move(_tasks[i]));
        else if (keep++ != i)
            _tasks[keep - 1] = std::move(_tasks[i]);
    }
    _tasks.resize(keep);
}

}  // namespace host
