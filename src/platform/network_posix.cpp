#include "platform/network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdint>
#include <memory>

namespace helvord::platform {
namespace {

bool isUsableAddress(const sockaddr* address)
{
    if (address->sa_family == AF_INET) {
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
        const std::uint32_t host = ntohl(ipv4->sin_addr.s_addr);
        const bool unspecified = host == 0;
        const bool linkLocal = (host & 0xFFFF0000U) == 0xA9FE0000U; // 169.254.0.0/16
        return !unspecified && !linkLocal;
    }
    if (address->sa_family == AF_INET6) {
        const auto* ipv6 = reinterpret_cast<const sockaddr_in6*>(address);
        const in6_addr& host = ipv6->sin6_addr;
        return !IN6_IS_ADDR_UNSPECIFIED(&host) && !IN6_IS_ADDR_LOOPBACK(&host)
            && !IN6_IS_ADDR_LINKLOCAL(&host);
    }
    return false;
}

} // namespace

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
