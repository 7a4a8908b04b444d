/*
 * Lists the machine's network interfaces through getifaddrs, one entry per name in name order; the
 * list is empty when the call fails.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <map>

#include "host/device/NetworkReachability.h"

namespace host {

std::vector<NetworkInterface> listNetworkInterfaces() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    // getifaddrs gives one entry per interface and address family; merge them by name.
    std::map<std::string, NetworkInterface> byName;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        NetworkInterface& i = byName[a->ifa_name];
        i.name = a->ifa_name;
        // Flags are OR-ed, so an interface listed for both IPv4 and IPv6 becomes one entry holding
        // whatever any of its records reported.
        i.up = i.up || (a->ifa_flags & IFF_UP);
        i.running = i.running || (a->ifa_flags & IFF_RUNNING);
        i.loopback = i.loopback || (a->ifa_flags & IFF_LOOPBACK);
        // ifa_addr may be null for an interface without an address, so it is tested before its
        // family is read.
        if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
            i.hasAddress = true;
    }
    ::freeifaddrs(list);
    std::vector<NetworkInterface> out;
    for (auto& [name, i] : byName) out.push_back(std::move(i));
    return out;
}

}  // namespace host
