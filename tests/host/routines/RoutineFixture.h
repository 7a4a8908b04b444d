// A behaviour that hosts test routines and journals the frame phases, for the routine tests.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessWorld.h"
#include "host/routines/RoutineScheduler.h"

namespace routines_test {

class Host : public host::Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    bool journalPhases = false;
    std::function<void(Host&)> onUpdate;  // runs in the update hook

protected:
    void update() override {
        if (journalPhases) note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override {
        if (journalPhases) note("late");
    }

public:
    void note(const std::string& what) { journal->push_back(what + "@" + std::to_string(world().time().frameCount)); }
};

// Sets a flag when destroyed: tells that a routine's frame (its locals) is gone.
struct FrameGuard {
    bool* destroyed;
    explicit FrameGuard(bool* d) : destroyed(d) {}
    FrameGuard(const FrameGuard&) = delete;
    ~FrameGuard() { *destroyed = true; }
};

class RoutineTest : public testing_support::HeadlessWorld {
protected:
    // The world goes first: frames of routines still running at the end write into the fields below.
    ~RoutineTest() override { _world.reset(); }

    Host* makeHost(const std::string& name = "Host", host::Transform* parent = nullptr) {
        Host* h = make(name, parent)->addComponent<Host>();
        h->journal = &journal;
        return h;
    }
    std::vector<std::string> take() { return std::exchange(journal, {}); }
    host::RoutineScheduler& routines() { return world().routines(); }

    std::vector<std::string> journal;
    int ticks[3] = {};
    bool gone[3] = {};
};

using Lines = std::vector<std::string>;

}  // namespace routines_test
