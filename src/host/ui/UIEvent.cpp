/*
 * Forwards to guardedCall, which keeps World.h out of the template header.
 */
#include "host/ui/UIEvent.h"

#include "host/scene/World.h"

namespace host {

void invokeGuarded(const std::function<void()>& fn) { guardedCall(fn); }

}  // namespace host
