#include "platform/network.h"
#include "platform/network_address.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <memory>

namespace helvord::platform {

bool systemIsOnline()
{
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) {
        return false;
    }
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> list{first, freeifaddrs};
    constexpr unsigned int wanted = IFF_UP | IFF_RUNNING;
    for (const ifaddrs* entry = first; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & wanted) != wanted
            || (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        if (isUsableAddress(entry->ifa_addr)) {
            return true;
        }
    }
    return false;
}

} // namespace helvord::platform
