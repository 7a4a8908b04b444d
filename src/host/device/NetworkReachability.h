// Internet reachability, as far as the device can tell without sending anything: on the desktop,
// whether a network interface other than loopback is up and running with an address. The source
// is per engine context, so a test installs a fixed answer (FixedReachability) for its own world.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace host {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class ReachabilitySource {
public:
    virtual ~ReachabilitySource() = default;
    virtual NetworkReachability internetReachability() const = 0;
};

// One entry of the operating system's interface list.
struct NetworkInterface {
    std::string name;
    bool up = false;       // administratively up
    bool running = false;  // the link is there
    bool loopback = false;
    bool hasAddress = false;  // an IPv4 or IPv6 address
};

// LocalAreaNetwork when some interface is up, running, not loopback and has an address.
NetworkReachability reachabilityOf(const std::vector<NetworkInterface>& interfaces);
// The machine's interfaces now (getifaddrs); empty when they cannot be listed.
std::vector<NetworkInterface> listNetworkInterfaces();

// The desktop source: the interface rule above, read on every call.
class InterfaceReachability final : public ReachabilitySource {
public:
    NetworkReachability internetReachability() const override { return reachabilityOf(listNetworkInterfaces()); }
};

// Test double: always the given answer.
class FixedReachability final : public ReachabilitySource {
public:
    explicit FixedReachability(NetworkReachability r) : _r(r) {}
    NetworkReachability internetReachability() const override { return _r; }
    void set(NetworkReachability r) { _r = r; }

private:
    NetworkReachability _r;
};

struct Reachability {
    // The current engine context's answer (InterfaceReachability unless one was installed).
    static NetworkReachability internetReachability();
    // Installs `source` for the current engine context; nullptr goes back to the interfaces.
    static void setSource(std::shared_ptr<ReachabilitySource> source);
};

}  // namespace host
