// The World system that runs frame routines (Routine.h): it starts them, resumes them in the
// after-update phase (frame, seconds and predicate waits) and in the end-of-frame phase, and ends
// them when they return, throw, are stopped, or their owner is destroyed or deactivated.
// Started routines are resumed in the order they were started. A stopped routine's coroutine frame
// is destroyed at once, or, when the routine itself is running (it stopped itself or destroyed its
// owner), as soon as it next suspends; it runs no awaited routine or continuation after the stop.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/routines/Routine.h"
#include "host/scene/WorldSystem.h"

namespace host {

class Behaviour;
struct Time;

class RoutineScheduler final : public WorldSystem {
public:
    RoutineScheduler();
    ~RoutineScheduler() override;

    // Runs `routine` up to its first wait, within the call. Refused (empty handle, warning logged)
    // when the owner's scene object is inactive, or the world is shutting down.
    RoutineHandle start(Behaviour& owner, Routine routine);
    void stop(const RoutineHandle& handle);
    void stopAll(const Behaviour& owner);
    bool isRunning(const RoutineHandle& handle) const;
    // Routines started and not yet ended, all or of one owner.
    int count() const;
    int countOf(const Behaviour& owner) const;

    void onFrameBegin(World& world) override;
    void onAfterUpdate(World& world) override;
    void onEndOfFrame(World& world) override;
    void onShutdown(World& world) override;

private:
    struct Task;
    Task* find(std::uint64_t id) const;
    void run(Task& task, const Time& time);
    void arm(Task& task, const Time& time);
    void end(Task& task);
    void finish(Task& task);
    bool readyAfterUpdate(Task& task, const Time& time);
    void compact();

    std::vector<std::unique_ptr<Task>> _tasks;  // start order; ended ones until compact()
    std::vector<std::unique_ptr<Task>> _spare;  // ended tasks kept for reuse (no allocation per start)
    std::uint64_t _nextId = 0;
    int _depth = 0;           // passes and runs in progress: no compaction
    bool _frameOpen = false;  // between frame begin and end of frame
    bool _inEndOfFrame = false;
    bool _shutDown = false;
};

}  // namespace host
