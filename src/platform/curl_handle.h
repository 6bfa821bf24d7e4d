#pragma once
// libcurl as the platform layer uses it: the global set-up run once, owned easy handles and header
// lists, and time-outs in libcurl's milliseconds.

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>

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

} // namespace helvord::platform::curl
