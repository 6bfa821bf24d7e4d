#pragma once
// The address rule of the connection test's own view of being on line, the same on every system.

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cstdint>

namespace helvord::platform {

// An IPv4 or IPv6 address that is not unspecified, not IPv6 loopback and not link-local
// (169.254.0.0/16, fe80::/10): one a network beyond this machine may have given.
inline bool isUsableAddress(const sockaddr* address)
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
        return !IN6_IS_ADDR_UNSPECIFIED(&host) && !IN6_IS_ADDR_LOOPBACK(&host) &&
               !IN6_IS_ADDR_LINKLOCAL(&host);
    }
    return false;
}

} // namespace helvord::platform
