/*
 * Funnels every request into the member feedback(), which checks _isActive and picks the platform.
 * The static entry points forward to the current instance, while repeat, createCustom and
 * startHaptic start coroutines that call feedback() between waits. Each of these three has its own
 * handle, so a new start replaces a routine of the same kind and leaves the other two playing.
 */
#include "haptics/HapticManager.h"

#include "core/VantorError.h"
#include "haptics/HapticAndroidInterface.h"
#include "haptics/HapticDesktopInterface.h"
#include "host/core/Registration.h"
#include "host/platform/Platform.h"

namespace Vantor {

HOST_REGISTER_COMPONENT(HapticManager, "HapticManager", "Vantor::HapticManager");
HOST_REGISTER_COMPONENT(HapticDebugger, "HapticDebugger", "Vantor::HapticDebugger");

void HapticManager::Feedback(HapticFeedbackType type) {
    if (HapticManager* m = instance()) m->feedback(type);
}

void HapticManager::Repeat(HapticFeedbackType type, float count, float interval) {
    if (HapticManager* m = instance()) m->repeat(type, count, interval);
}

void HapticManager::CreateCustom(const std::vector<HapticFeedbackType>& types, const std::vector<float>& intervals) {
    if (HapticManager* m = instance()) m->createCustom(types, intervals);
}

void HapticManager::StartHaptic(HapticFeedbackType type, float interval) {
    if (HapticManager* m = instance()) m->startHaptic(type, interval);
}

// Like the other entry points, nothing happens without a manager.
void HapticManager::StopHaptic() {
    if (HapticManager* m = instance()) m->stopHaptic();
}

void HapticManager::feedback(HapticFeedbackType type) {
    if (!_isActive) return;
    if (host::Platform::current().javaBridge())
        HapticAndroidInterface::vexaHapticFeedeback(int(type));
    else
        HapticDesktopInterface::vexaHapticFeedeback(int(type));
}

void HapticManager::repeat(HapticFeedbackType type, float count, float interval) {
    // The handle holds only the latest routine, so the previous one is stopped first; otherwise
    // both would play and the older could no longer be reached.
    if (_repeatRoutine.valid()) stopCoroutine(_repeatRoutine);
    _repeatRoutine = startCoroutine(repeatRoutine(type, count, interval));
}

host::Routine HapticManager::repeatRoutine(HapticFeedbackType type, float count, float interval) {
    // Beats are counted even while _isActive is off: a repeat of 3 that is muted for its second
    // beat still ends on time, with two beats felt.
    for (float i = 0; i < count; i += 1.0f) {
        feedback(type);
        co_await host::WaitForSeconds(interval);
    }
}

void HapticManager::createCustom(const std::vector<HapticFeedbackType>& types, const std::vector<float>& intervals) {
    // Checked before the running sequence is stopped, so a mismatched call leaves that sequence
    // playing.
    if (types.size() != intervals.size())
        throw VantorError("[HapticManageR::createCustom] type and interval list length is not equal!");
    if (_customRoutine.valid()) stopCoroutine(_customRoutine);
    _customRoutine = startCoroutine(customRoutine(types, intervals));
}

// The vectors are taken by value so that the coroutine owns its copies; the caller's may be gone
// when a wait ends.
host::Routine HapticManager::customRoutine(std::vector<HapticFeedbackType> types, std::vector<float> intervals) {
    for (std::size_t i = 0; i < types.size(); ++i) {
        // A delay of 0 plays at once rather than a frame later.
        if (intervals[i] > 0) co_await host::WaitForSeconds(intervals[i]);
        feedback(types[i]);
    }
}

void HapticManager::startHaptic(HapticFeedbackType type, float interval) {
    if (_conditionalRepetableRoutine.valid()) stopCoroutine(_conditionalRepetableRoutine);
    _conditionalRepetableRoutine = startCoroutine(conditionalRoutine(type, interval));
}

host::Routine HapticManager::conditionalRoutine(HapticFeedbackType type, float interval) {
    // The loop has no exit of its own: it runs on silently while _isActive is off and is ended
    // through its handle.
    for (;;) {
        feedback(type);
        co_await host::WaitForSeconds(interval);
    }
}

void HapticManager::stopHaptic() {
    if (_conditionalRepetableRoutine.valid()) stopCoroutine(_conditionalRepetableRoutine);
}

bool HapticManager::isSupport() const { return HapticAndroidInterface::vexaHapticIsSupport(); }

}  // namespace Vantor
