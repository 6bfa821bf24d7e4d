#include "platform/network.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <cstdint>
#include <vector>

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

// The system's list of adapters stands in for the interface list: an adapter that is not the
// loopback one and is up (its link running) counts when it holds a usable unicast address.
bool systemIsOnline()
{
    constexpr ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    // The list may grow between the call that sizes it and the call that fills it.
    for (int attempt = 0; attempt < 4 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        result = GetAdaptersAddresses(AF_UNSPEC, flags, nullptr,
                                      reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (result != NO_ERROR) {
        return false;
    }
    for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
         adapter = adapter->Next) {
        if (adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK || adapter->OperStatus != IfOperStatusUp) {
            continue;
        }
        for (const IP_ADAPTER_UNICAST_ADDRESS* entry = adapter->FirstUnicastAddress; entry != nullptr;
             entry = entry->Next) {
            if (entry->Address.lpSockaddr != nullptr && isUsableAddress(entry->Address.lpSockaddr)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace helvord::platform
