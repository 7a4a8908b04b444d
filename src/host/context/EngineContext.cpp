#include "host/context/EngineContext.h"

namespace host {

namespace {
thread_local EngineContext* tCurrent = nullptr;

EngineContext& threadDefault() {
    thread_local EngineContext context;
    return context;
}
}  // namespace

EngineContext::EngineContext(std::uint64_t seed) : _random(seed) {}

EngineContext::~EngineContext() {
    // States may refer to one another while they are torn down; drop them before the services.
    _states.clear();
}

EngineContext& EngineContext::current() { return tCurrent ? *tCurrent : threadDefault(); }

EngineContext::Scope::Scope(EngineContext& context) : _previous(tCurrent) { tCurrent = &context; }

EngineContext::Scope::~Scope() { tCurrent = _previous; }

}  // namespace host
