#pragma once
// The network as the shell, the record update and the update check see it: whole web resources
// read into memory, and the connection test that decides whether to try the maker's site at all.

#include "system/connection.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace helvord::platform {

// Reads a whole web resource with one blocking GET, through the system's HTTP library (libcurl;
// WinHTTP on Windows, with the system's TLS). Every call is bounded in time and memory: a server
// that never answers, answers slowly or sends without end cannot hold the caller longer than the
// total time-out nor fill memory beyond the body limit.
class SystemHttpClient final : public shell::HttpClient {
public:
    static constexpr std::chrono::milliseconds defaultConnectTimeout{3000};
    static constexpr std::chrono::milliseconds defaultTotalTimeout{10000};
    static constexpr std::size_t defaultMaxBodyBytes = std::size_t{64} * 1024 * 1024;

    explicit SystemHttpClient(std::chrono::milliseconds connectTimeout = defaultConnectTimeout,
                            std::chrono::milliseconds totalTimeout = defaultTotalTimeout,
                            std::size_t maxBodyBytes = defaultMaxBodyBytes);

    // The body of a 2xx answer (after following a few redirects), byte for byte. Empty when the
    // address is not an http or https address, on any transport failure or time-out, on any other
    // status, and when the body would exceed the limit. An error page is never returned as data:
    // the caller would take it for the resource (the record update writes what it gets to disk).
    std::string readResource(const std::string& url) override;
    // The same, given up (empty) soon after cancel becomes true: it is looked at least about
    // once a second, also while the server is silent.
    std::string readResource(const std::string& url, const std::atomic<bool>& cancel);
    // True when a GET of url (http or https) is answered with a 2xx status, after following a
    // few redirects, within the time-outs. Reads no more of the answer than its status.
    bool answersWithSuccess(const std::string& url);

private:
    std::chrono::milliseconds connectTimeout_;
    std::chrono::milliseconds totalTimeout_;
    std::size_t maxBodyBytes_;
};

// The machine's own view of being on line, without sending anything: some interface other than
// loopback is up, has its link running and holds an IPv4 or IPv6 address that is not link-local.
bool systemIsOnline();

// On line when the machine says so and a GET of the configured address is answered with a 2xx
// status (after following a few redirects) within the time-out. Only 2xx counts: a proxy or
// gateway answers 502/504 for a site it cannot reach, and an error status from the site itself
// means it cannot serve the pages the caller is about to load.
class NetworkConnectionTest final : public shell::ConnectionTest {
public:
    using OnlineState = std::function<bool()>;
    static constexpr std::chrono::milliseconds defaultTimeout{3000};

    explicit NetworkConnectionTest(std::string address,
                                   std::chrono::milliseconds timeout = defaultTimeout,
                                   OnlineState onlineState = systemIsOnline);

    // Blocks for at most about the time-out; sends nothing when the machine is off line.
    bool isOnline() override;

private:
    std::string address_;
    std::chrono::milliseconds timeout_;
    OnlineState onlineState_;
};

} // namespace helvord::platform
