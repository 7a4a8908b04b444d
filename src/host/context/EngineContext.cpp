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
    // Later states may lean on earlier ones (an asset logs, say): last made, first gone. A state
    // made again while others go is destroyed in turn. All before the services.
    Scope scope(*this);
    while (!_order.empty()) {
        auto last = std::move(_order.back());
        _order.pop_back();
        _states.erase(last.first);
        last.second.reset();
    }
}

EngineContext& EngineContext::current() { return tCurrent ? *tCurrent : threadDefault(); }

EngineContext::Scope::Scope(EngineContext& context) : _previous(tCurrent) { tCurrent = &context; }

EngineContext::Scope::~Scope() { tCurrent = _previous; }

}  // namespace host
