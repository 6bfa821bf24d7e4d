#pragma once
// libcurl as the platform layer uses it: the global set-up run once, owned easy handles and header
// lists, and time-outs in libcurl's milliseconds.

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace helvord::platform::curl {

// libcurl's global set-up must run once before the first handle, and not twice at the same time.
inline bool ready()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

struct EasyHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleDeleter>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// A time-out for libcurl: at least 1 ms, since 0 would mean "no limit".
inline long millis(std::chrono::milliseconds duration)
{
    return duration.count() > 0 ? static_cast<long>(duration.count()) : 1L;
}

// A handle for one GET of url under the rules every transfer of the program follows: web
// addresses only, also after a redirect (never a local file or another protocol), at most five
// redirects, the program's user agent, the connect time-out, time-outs without signals (the
// caller may not be the only thread of the process), and an error status ending the transfer
// before its body is read. Empty when libcurl has no handle to give.
inline EasyHandle webGet(const std::string& url, std::chrono::milliseconds connectTimeout)
{
    EasyHandle handle{curl_easy_init()};
    if (!handle) {
        return handle;
    }
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Helvord");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, millis(connectTimeout));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    return handle;
}

} // namespace helvord::platform::curl
