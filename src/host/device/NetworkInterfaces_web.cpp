// A page cannot list the machine's interfaces; the browser says whether it is online, which
// stands for one interface that is up with an address.
#include <emscripten.h>

#include "host/device/NetworkReachability.h"

namespace host {

std::vector<NetworkInterface> listNetworkInterfaces() {
    NetworkInterface browser;
    browser.name = "browser";
    browser.up = browser.running = browser.hasAddress = EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
    return {browser};
}

}  // namespace host
