#include "host/core/Object.h"

#include <atomic>

namespace host {

namespace {
// Process-wide, so an id names one object whatever the context or thread that made it (the
// dispatcher keys listeners by id). Order within one world is creation order, as before.
std::atomic<std::int64_t> nextInstanceId{1};
}  // namespace

Object::Object()
    : _life(std::make_shared<ObjectLife>()), _instanceId(nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() { _life->alive = false; }

}  // namespace host
