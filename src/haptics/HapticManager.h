// HapticManager: the single entry point for vibration feedback. Callers ask for a feedback kind
// once, repeated, as a custom sequence with delays, or continuously until stopped; every single
// feedback is gated by isActive (read each time, so switching it off silences running routines)
// and handed to the platform: the Android vibration engine where there is a Java bridge, gamepad
// rumble on a desktop. A persistent singleton; its routines run on its own component.
#pragma once

#include <boost/describe.hpp>

#include <vector>

#include "core/SingletonDontDestroy.h"
#include "haptics/HapticDebugger.h"
#include "haptics/HapticFeedbackType.h"
#include "host/routines/Routine.h"

namespace Vantor {

class HapticManager : public SingletonDontDestroy<HapticManager> {
public:
    // Static entry points: forward to the manager, and do nothing when there is none.
    static void Feedback(HapticFeedbackType type);
    static void Repeat(HapticFeedbackType type = HapticFeedbackType::FeedbackRigid, float count = 1.0f,
                       float interval = 0.1f);
    static void CreateCustom(const std::vector<HapticFeedbackType>& types, const std::vector<float>& intervals);
    static void StartHaptic(HapticFeedbackType type = HapticFeedbackType::FeedbackRigid, float interval = 0.1f);
    static void StopHaptic();

    void feedback(HapticFeedbackType type);
    // count feedbacks rounded up (2.5 gives 3, 0 or less none), each followed by `interval` seconds.
    void repeat(HapticFeedbackType type = HapticFeedbackType::FeedbackRigid, float count = 1.0f, float interval = 0.1f);
    // Waits intervals[i] seconds, then plays types[i], for each i in order. Arrays of different
    // lengths raise a VantorError and start nothing.
    void createCustom(const std::vector<HapticFeedbackType>& types, const std::vector<float>& intervals);
    // Plays `type` every `interval` seconds until stopHaptic().
    void startHaptic(HapticFeedbackType type = HapticFeedbackType::FeedbackRigid, float interval = 0.1f);
    void stopHaptic();

    bool isSupport() const;
    // No platform action in this build: feedback is switched off with isActive = false.
    void enable() {}
    void disable() {}
    bool isActive() const { return _isActive; }
    void setIsActive(bool on) { _isActive = on; }
    const host::RoutineHandle& conditionalRepetableRoutine() const { return _conditionalRepetableRoutine; }

protected:
    void start() override {}

private:
    host::Routine repeatRoutine(HapticFeedbackType type, float count, float interval);
    host::Routine customRoutine(std::vector<HapticFeedbackType> types, std::vector<float> intervals);
    host::Routine conditionalRoutine(HapticFeedbackType type, float interval);

    bool _isActive = true;
    host::Ref<HapticDebugger> _debugger;  // not consulted in this build
    // The last routine started of each kind; not cleared when it ends or is stopped.
    host::RoutineHandle _repeatRoutine;
    host::RoutineHandle _customRoutine;
    host::RoutineHandle _conditionalRepetableRoutine;

    BOOST_DESCRIBE_CLASS(HapticManager, (), (), (), (_isActive, _debugger))
};

}  // namespace Vantor
