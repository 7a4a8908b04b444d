#include "host/core/Object.h"

namespace host {

namespace {
std::int64_t nextInstanceId = 1;
}

Object::Object() : _life(std::make_shared<ObjectLife>()), _instanceId(nextInstanceId++) {}

Object::~Object() { _life->alive = false; }

}  // namespace host
