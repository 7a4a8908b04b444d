/*
 * Decides whether the device counts as connected. The question goes to the source installed in the
 * current engine context or, when there is none, to a fresh look at the interfaces.
 */
#include "host/device/NetworkReachability.h"

#include "host/context/EngineContext.h"

namespace host {

namespace {
struct ReachabilityState {
    std::shared_ptr<ReachabilitySource> source;
};
}  // namespace

NetworkReachability reachabilityOf(const std::vector<NetworkInterface>& interfaces) {
    // One interface must meet all four conditions by itself; an empty list gives NotReachable.
    for (const NetworkInterface& i : interfaces)
        if (i.up && i.running && !i.loopback && i.hasAddress) return NetworkReachability::ReachableViaLocalAreaNetwork;
    return NetworkReachability::NotReachable;
}

NetworkReachability Reachability::internetReachability() {
    const auto& source = EngineContext::current().state<ReachabilityState>().source;
    if (source) return source->internetReachability();
    return InterfaceReachability().internetReachability();
}

void Reachability::setSource(std::shared_ptr<ReachabilitySource> source) {
    EngineContext::current().state<ReachabilityState>().source = std::move(source);
}

}  // namespace host
