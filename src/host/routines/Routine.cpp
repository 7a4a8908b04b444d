/*
 * Keeps an escaping exception for the awaiting routine or, when there is none, rethrows it locally
 * to log it by type.
 */
#include "host/routines/Routine.h"

#include "host/scene/World.h"

namespace host {

void Routine::promise_type::unhandled_exception() {
    if (continuation) {
        exception = std::current_exception();
        return;
    }
    try {
        throw;
    } catch (const std::exception& e) {
        logHookException(&e);
    } catch (...) {
        logHookException(nullptr);
    }
}

}  // namespace host
