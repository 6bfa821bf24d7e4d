#pragma once
// TCP sockets on 127.0.0.1 for the tests' small HTTP servers, on POSIX sockets or on Winsock:
// listen at a port the system picks, accept with a time limit, read a request's head, send.

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <string>

namespace helvord::testing {

#ifdef _WIN32
using Socket = SOCKET;
inline const Socket kNoSocket = INVALID_SOCKET;
#else
using Socket = int;
inline const Socket kNoSocket = -1;
#endif

inline void closeSocket(Socket socket)
{
#ifdef _WIN32
    closesocket(socket);
#else
    close(socket);
#endif
}

// A socket listening on 127.0.0.1 at a port the system picks; kNoSocket when that fails.
inline Socket listenOnLoopback()
{
#ifdef _WIN32
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) {
        return kNoSocket;
    }
    const Socket listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
#else
    const Socket listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
#endif
    if (listener == kNoSocket) {
        return kNoSocket;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 16) != 0) {
        closeSocket(listener);
        return kNoSocket;
    }
    return listener;
}

inline int portOf(Socket listener)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

// A connection accepted within `millis`; kNoSocket when none came.
inline Socket acceptWithin(Socket listener, int millis)
{
#ifdef _WIN32
    WSAPOLLFD ready{listener, POLLRDNORM, 0};
    if (WSAPoll(&ready, 1, millis) <= 0) {
        return kNoSocket;
    }
    return accept(listener, nullptr, nullptr);
#else
    pollfd ready{listener, POLLIN, 0};
    if (poll(&ready, 1, millis) <= 0) {
        return kNoSocket;
    }
    return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
#endif
}

// The request's head (up to its blank line), read within two seconds; empty when the client
// sends none.
inline std::string readRequestHead(Socket client)
{
#ifdef _WIN32
    const DWORD patience = 2000;
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&patience), sizeof patience);
#else
    const timeval patience{2, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
#endif
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const auto got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return {};
        }
        request.append(buffer, static_cast<std::size_t>(got));
    }
    return request;
}

// The path of a request line "GET /path HTTP/1.x".
inline std::string requestPath(const std::string& request)
{
    const std::size_t pathStart = request.find(' ') + 1;
    return request.substr(pathStart, request.find(' ', pathStart) - pathStart);
}

inline void sendAll(Socket client, const std::string& bytes)
{
#ifdef _WIN32
    constexpr int kFlags = 0;
#else
    constexpr int kFlags = MSG_NOSIGNAL; // a client that hangs up early must not end the process
#endif
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const auto put = send(client, bytes.data() + sent, static_cast<int>(bytes.size() - sent), kFlags);
        if (put <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(put);
    }
}

} // namespace helvord::testing
