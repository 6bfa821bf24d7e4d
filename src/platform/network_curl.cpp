#include "platform/network.h"

#include "platform/curl_handle.h"

#include <curl/curl.h>


namespace helvord::platform {
namespace {

// Where the body of an answer goes. With no body string the transfer stops at the first byte:
// the status is known by then and the connection test needs nothing more.
struct BodySink {
    std::string* body = nullptr;
    std::size_t limit = 0;
    bool stoppedAfterStatus = false;
    const std::atomic<bool>* cancel = nullptr;
};

// libcurl's progress call: a non-zero answer aborts the transfer.
int checkCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto& sink = *static_cast<const BodySink*>(user);
    return sink.cancel != nullptr && sink.cancel->load() ? 1 : 0;
}

std::size_t takeBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& sink = *static_cast<BodySink*>(user);
    const std::size_t bytes = size * count;
    if (sink.body == nullptr) {
        sink.stoppedAfterStatus = bytes > 0;
        return 0;
    }
    if (bytes > sink.limit - sink.body->size()) {
        return 0; // over the limit: returning less than offered aborts the transfer
    }
    sink.body->append(data, bytes);
    return bytes;
}

// One bounded GET. Returns true when the answer's final status is 2xx and the body went to the
// sink whole (or was cut short by the sink on purpose).
bool performGet(const std::string& url, std::chrono::milliseconds connectTimeout,
                std::chrono::milliseconds totalTimeout, BodySink& sink)
{
    if (url.empty() || !curl::ready()) {
        return false;
    }
    // Every request goes to the origin server: a cached copy of the record file or of the
    // version description would hide a newer one. The list outlives the handle that points to it.
    curl_slist* lines = nullptr;
    for (const char* line : {"Accept: */*", "Cache-Control: no-cache", "Pragma: no-cache"}) {
        curl_slist* extended = curl_slist_append(lines, line);
        if (extended == nullptr) {
            curl_slist_free_all(lines);
            return false;
        }
        lines = extended;
    }
    const curl::HeaderList headers{lines};
    const curl::EasyHandle handle = curl::webGet(url, connectTimeout);
    if (!handle) {
        return false;
    }

    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, curl::millis(totalTimeout));
    if (sink.body != nullptr) {
        // Refuses a body announced as too large before reading any of it; takeBody enforces
        // the same limit on bodies of unannounced length.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.limit));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, takeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (sink.cancel != nullptr) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkCancel);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode result = curl_easy_perform(curl);
    const bool transferred = result == CURLE_OK || (result == CURLE_WRITE_ERROR && sink.stoppedAfterStatus);
    if (!transferred) {
        return false;
    }
    long status = 0;
    if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) {
        return false;
    }
    return status >= 200 && status < 300;
}

} // namespace

SystemHttpClient::SystemHttpClient(std::chrono::milliseconds connectTimeout,
                                     std::chrono::milliseconds totalTimeout, std::size_t maxBodyBytes)
    : connectTimeout_(connectTimeout), totalTimeout_(totalTimeout), maxBodyBytes_(maxBodyBytes)
{
}

std::string SystemHttpClient::readResource(const std::string& url)
{
    std::string body;
    BodySink sink{&body, maxBodyBytes_, false, nullptr};
    if (!performGet(url, connectTimeout_, totalTimeout_, sink)) {
        return {};
    }
    return body;
}

std::string SystemHttpClient::readResource(const std::string& url, const std::atomic<bool>& cancel)
{
    std::string body;
    BodySink sink{&body, maxBodyBytes_, false, &cancel};
    if (!performGet(url, connectTimeout_, totalTimeout_, sink) || cancel.load()) {
        return {};
    }
    return body;
}

bool SystemHttpClient::answersWithSuccess(const std::string& url)
{
    BodySink statusOnly;
    return performGet(url, connectTimeout_, totalTimeout_, statusOnly);
}

} // namespace helvord::platform
