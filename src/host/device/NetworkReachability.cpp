#include "host/device/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <map>

#include "host/context/EngineContext.h"

namespace host {

namespace {
struct ReachabilityState {
    std::shared_ptr<ReachabilitySource> source;
};
}  // namespace

NetworkReachability reachabilityOf(const std::vector<NetworkInterface>& interfaces) {
    for (const NetworkInterface& i : interfaces)
        if (i.up && i.running && !i.loopback && i.hasAddress) return NetworkReachability::ReachableViaLocalAreaNetwork;
    return NetworkReachability::NotReachable;
}

std::vector<NetworkInterface> listNetworkInterfaces() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    // getifaddrs gives one entry per interface and address family; merge them by name.
    std::map<std::string, NetworkInterface> byName;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        NetworkInterface& i = byName[a->ifa_name];
        i.name = a->ifa_name;
        i.up = i.up || (a->ifa_flags & IFF_UP);
        i.running = i.running || (a->ifa_flags & IFF_RUNNING);
        i.loopback = i.loopback || (a->ifa_flags & IFF_LOOPBACK);
        if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
            i.hasAddress = true;
    }
    ::freeifaddrs(list);
    std::vector<NetworkInterface> out;
    for (auto& [name, i] : byName) out.push_back(std::move(i));
    return out;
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
