#include "platform/winhttp_get.h"

#include "platform/utf16_windows.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace helvord::platform::winhttp {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kSlice{200};
constexpr DWORD kMaxRedirects = 5;

// What WinHTTP's callback hands to the waiting thread. WinHTTP may still call back after the
// waiting thread has given up (until the request handle is really closed), so the exchange is
// owned by the request handle: its callback releases it when the handle closes.
struct Exchange {
    std::mutex mutex;
    std::condition_variable changed;
    bool completed = false;
    bool failed = false;
    bool requestSent = false; // the connection stands and the request has gone out
    DWORD bytesReady = 0;
    DWORD bytesRead = 0;
    std::array<char, 64 * 1024> buffer{};
};
using ExchangeOwner = std::shared_ptr<Exchange>;

void CALLBACK onStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID information, DWORD length)
{
    auto* owner = reinterpret_cast<ExchangeOwner*>(context);
    if (owner == nullptr) {
        return;
    }
    if (status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) {
        delete owner;
        return;
    }
    Exchange& exchange = **owner;
    const std::lock_guard lock(exchange.mutex);
    switch (status) {
    case WINHTTP_CALLBACK_STATUS_REQUEST_SENT:
        exchange.requestSent = true;
        break;
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
        exchange.completed = true;
        break;
    case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
        exchange.bytesReady = information != nullptr ? *static_cast<const DWORD*>(information) : 0;
        exchange.completed = true;
        break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
        exchange.bytesRead = length;
        exchange.completed = true;
        break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        exchange.failed = true;
        exchange.completed = true;
        break;
    default:
        return;
    }
    exchange.changed.notify_all();
}

struct HandleCloser {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

DWORD millis(std::chrono::milliseconds duration)
{
    const auto count = std::clamp<std::chrono::milliseconds::rep>(duration.count(), 1, 0x7FFFFFFF);
    return static_cast<DWORD>(count);
}

// The request line's path: path and query of the address, without a fragment.
std::wstring requestPath(const URL_COMPONENTS& parts)
{
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    path = path.substr(0, path.find(L'#'));
    return path.empty() ? L"/" : path;
}

std::int64_t announcedLength(HINTERNET request)
{
    std::array<wchar_t, 32> text{};
    DWORD size = sizeof text - sizeof(wchar_t);
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, text.data(),
                             &size, WINHTTP_NO_HEADER_INDEX)) {
        return -1;
    }
    std::int64_t length = 0;
    const std::size_t digits = size / sizeof(wchar_t);
    if (digits == 0 || digits > 18) {
        return -1;
    }
    for (std::size_t i = 0; i < digits; ++i) {
        if (text[i] < L'0' || text[i] > L'9') {
            return -1;
        }
        length = length * 10 + (text[i] - L'0');
    }
    return length;
}

// One request on its way: starts each asynchronous step and waits for it.
class Transfer {
public:
    Transfer(HINTERNET request, ExchangeOwner exchange, GetHandler& handler, Clock::time_point deadline)
        : request_(request), exchange_(std::move(exchange)), handler_(handler), deadline_(deadline)
    {
    }

    // Starts a step (start() true when WinHTTP took it) and waits until it completes. False when
    // it failed, or was given up: the deadline passed, sentBy passed before the request went out,
    // or the handler said so.
    template <typename Start>
    bool step(Start start, Clock::time_point sentBy = Clock::time_point::max())
    {
        {
            const std::lock_guard lock(exchange_->mutex);
            exchange_->completed = false;
            exchange_->failed = false;
            exchange_->bytesReady = 0;
            exchange_->bytesRead = 0;
        }
        if (!start()) {
            return false;
        }
        std::unique_lock lock(exchange_->mutex);
        while (!exchange_->completed) {
            const Clock::time_point now = Clock::now();
            if (now >= deadline_ || (!exchange_->requestSent && now >= sentBy)) {
                return false;
            }
            exchange_->changed.wait_for(lock, kSlice);
            if (exchange_->completed) {
                break;
            }
            lock.unlock();
            const bool goOn = handler_.keepGoing(bodyBytes_);
            lock.lock();
            if (!goOn) {
                return false;
            }
        }
        return !exchange_->failed;
    }

    Ending run(Clock::time_point sentBy)
    {
        if (!step([this] {
                return WinHttpSendRequest(request_, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
                                          0, 0)
                    != FALSE;
            }, sentBy)) {
            return Ending::failed;
        }
        if (!step([this] { return WinHttpReceiveResponse(request_, nullptr) != FALSE; })) {
            return Ending::failed;
        }
        DWORD status = 0;
        DWORD size = sizeof status;
        if (!WinHttpQueryHeaders(request_, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                 WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)
            || status < 200 || status >= 300) {
            return Ending::failed;
        }
        const std::int64_t length = announcedLength(request_);
        switch (handler_.answer(length)) {
        case GetHandler::Step::enough:
            return Ending::enough;
        case GetHandler::Step::giveUp:
            return Ending::failed;
        case GetHandler::Step::readBody:
            break;
        }
        for (;;) {
            // First the wait for data, then a read of no more than has arrived: a read asks for
            // what is there, never waits to fill its buffer (which would hold back a slow body).
            if (!step([this] { return WinHttpQueryDataAvailable(request_, nullptr) != FALSE; })) {
                return Ending::failed;
            }
            const DWORD ready = std::min<DWORD>(exchange_->bytesReady, static_cast<DWORD>(exchange_->buffer.size()));
            if (ready == 0) {
                break; // the end of the body
            }
            if (!step([this, ready] {
                    return WinHttpReadData(request_, exchange_->buffer.data(), ready, nullptr) != FALSE;
                })) {
                return Ending::failed;
            }
            const DWORD got = exchange_->bytesRead; // the step is complete: nothing else writes it
            if (got == 0) {
                break;
            }
            bodyBytes_ += got;
            if (!handler_.body(exchange_->buffer.data(), got) || !handler_.keepGoing(bodyBytes_)) {
                return Ending::failed;
            }
        }
        // WinHTTP ends the body where the connection ends; an answer shorter than it announced
        // is not the resource.
        if (length >= 0 && bodyBytes_ != static_cast<std::uint64_t>(length)) {
            return Ending::failed;
        }
        return Ending::whole;
    }

private:
    HINTERNET request_;
    ExchangeOwner exchange_;
    GetHandler& handler_;
    Clock::time_point deadline_;
    std::uint64_t bodyBytes_ = 0;
};

// Windows 8.1's access type that follows the system's proxy settings and automatic configuration
// (WPAD, a PAC script). MinGW-w64 10's winhttp.h defines it; an older header may not.
#ifndef WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY
#define WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY 4
#endif

// The one place a WinHTTP session is opened. WINHTTP_ACCESS_TYPE_DEFAULT_PROXY (deprecated from
// Windows 8.1) reads only the proxy set with netsh winhttp; the automatic access type uses the
// system's proxy and PAC as well. A system before 8.1 refuses it with ERROR_INVALID_PARAMETER,
// and gets the old access type.
HINTERNET openSession()
{
    HINTERNET session = WinHttpOpen(L"Helvord", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    if (session == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
        session = WinHttpOpen(L"Helvord", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    }
    return session;
}

void setNumber(HINTERNET handle, DWORD option, DWORD value)
{
    WinHttpSetOption(handle, option, &value, sizeof value);
}

} // namespace

Ending get(const std::string& url, const GetOptions& options, GetHandler& handler)
{
    const Clock::time_point started = Clock::now();
    const Clock::time_point deadline
        = options.totalTimeout.count() > 0 ? started + options.totalTimeout : Clock::time_point::max();
    const std::wstring address = toWide(url);
    if (address.empty() || address.find(L'\0') != std::wstring::npos) {
        return Ending::failed;
    }
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    // Web addresses only: WinHTTP speaks nothing but HTTP, also after a redirect.
    if (!WinHttpCrackUrl(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts)
        || (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        || parts.dwHostNameLength == 0) {
        return Ending::failed;
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

    const Handle session{openSession()};
    if (!session) {
        return Ending::failed;
    }
    // TLS 1.2 and later where the system has it (an older system refuses the 1.3 flag).
    const DWORD modern = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
    DWORD protocols = modern;
    if (!WinHttpSetOption(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
        setNumber(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2);
    }
    const Handle connection{WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0)};
    if (!connection) {
        return Ending::failed;
    }
    const wchar_t* acceptTypes[] = {L"*/*", nullptr};
    const std::wstring path = requestPath(parts);
    HINTERNET request = WinHttpOpenRequest(connection.get(), L"GET", path.c_str(),
                                           options.http10 ? L"HTTP/1.0" : nullptr, WINHTTP_NO_REFERER,
                                           acceptTypes, secure ? WINHTTP_FLAG_SECURE : 0);
    if (request == nullptr) {
        return Ending::failed;
    }
    // From here the request handle owns the exchange: the callback releases it when the handle
    // closes, whenever WinHTTP gets to that.
    auto* owner = new ExchangeOwner(std::make_shared<Exchange>());
    const ExchangeOwner exchange = *owner;
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(owner);
    const bool watched
        = WinHttpSetStatusCallback(request, onStatus,
                                   WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES
                                       | WINHTTP_CALLBACK_FLAG_SEND_REQUEST,
                                   0)
            != WINHTTP_INVALID_STATUS_CALLBACK
        && WinHttpSetOption(request, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context);
    if (!watched) {
        WinHttpSetStatusCallback(request, nullptr, 0, 0);
        WinHttpCloseHandle(request);
        delete owner;
        return Ending::failed;
    }
    const Handle requestHandle{request};

    const DWORD connect = millis(options.connectTimeout);
    const DWORD receive = millis(options.receiveTimeout);
    WinHttpSetTimeouts(request, static_cast<int>(connect), static_cast<int>(connect), static_cast<int>(receive),
                       static_cast<int>(receive));
    setNumber(request, WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, kMaxRedirects);
    // No state kept between requests, and no credentials offered to anyone. Every request has
    // a session of its own, so its connection is never used again: it ends with the answer
    // (as libcurl's does when its handle goes), not when a pool lets it go.
    setNumber(request, WINHTTP_OPTION_DISABLE_FEATURE,
              WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_AUTHENTICATION | WINHTTP_DISABLE_KEEP_ALIVE);
    if (options.noCache
        && !WinHttpAddRequestHeaders(request, L"Cache-Control: no-cache\r\nPragma: no-cache", static_cast<DWORD>(-1),
                                     WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
        return Ending::failed;
    }
    // The connection phase (name, connection, TLS, the request sent) within the connect time-out,
    // whatever WinHTTP makes of its own time-outs. Its end is the request sent, not the send
    // step's completion: Wine's WinHTTP completes that step only when the answer begins.
    Transfer transfer(request, exchange, handler, deadline);
    return transfer.run(Clock::now() + options.connectTimeout);
}

} // namespace helvord::platform::winhttp
