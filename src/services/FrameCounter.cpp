/*
 * Each update() adds one to a number that lives in the current engine context, not in the
 * component, and frameCount() returns it by reference, so callers can also write it.
 */
#include "services/FrameCounter.h"

#include "host/context/EngineContext.h"
#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(Vantor::FrameCounter, "FrameCounter", "Vantor::FrameCounter");

namespace Vantor {

namespace {
struct FrameCount {
    std::int32_t value = 0;
};
}  // namespace

std::int32_t& FrameCounter::frameCount() { return host::EngineContext::current().state<FrameCount>().value; }

void FrameCounter::update() { ++frameCount(); }

}  // namespace Vantor
