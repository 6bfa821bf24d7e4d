#pragma once
// One bounded GET through WinHTTP, the system's HTTP library on Windows (TLS from the system).
// WinHTTP runs the request asynchronously; the calling thread waits for each step in short
// slices and asks its handler between them, so a give-up (a cancel flag, a stall, a deadline) is
// acted on within a fraction of a second, also while the server is silent.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace helvord::platform::winhttp {

struct GetOptions {
    // Name resolution, connection and TLS handshake, and the request sent.
    std::chrono::milliseconds connectTimeout{10000};
    // The whole transfer, connection included; zero: no limit (the handler bounds it).
    std::chrono::milliseconds totalTimeout{0};
    // How long WinHTTP itself waits for one piece of the answer. A transfer the handler watches
    // sets it beyond the handler's own limit, so that it never decides.
    std::chrono::milliseconds receiveTimeout{30000};
    // "HTTP/1.0" instead of HTTP/1.1 in the request line.
    bool http10 = false;
    // Asks for the origin server's copy: Cache-Control and Pragma no-cache.
    bool noCache = false;
};

class GetHandler {
public:
    enum class Step { readBody, enough, giveUp };

    virtual ~GetHandler() = default;
    // Asked at least about five times a second while waiting, and after every piece of the body;
    // bodyBytes is the body received so far. False gives the transfer up.
    virtual bool keepGoing(std::uint64_t bodyBytes) = 0;
    // The final answer (after any redirect) has a 2xx status; length is its announced body
    // length, -1 when it announced none.
    virtual Step answer(std::int64_t length) = 0;
    // The next piece of the body; false gives the transfer up.
    virtual bool body(const char* data, std::size_t size) = 0;
};

enum class Ending {
    whole,  // a 2xx answer whose body arrived whole (all the announced bytes, when announced)
    enough, // a 2xx answer, and the handler needed no more of it
    failed, // not an http or https address, any transport failure or time-out, a status other
            // than 2xx, a body cut short, or given up
};

// A GET of url (UTF-8; http or https only, also after a redirect), following up to five
// redirects, with "Accept: */*" and the user agent "Helvord".
Ending get(const std::string& url, const GetOptions& options, GetHandler& handler);

} // namespace helvord::platform::winhttp
