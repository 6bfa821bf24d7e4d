#include "platform/curl_handle.h"
#include "platform/stall_watch.h"
#include "platform/transfer.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace helvord::platform {
namespace {

int keepGoing(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0; // non-zero aborts
}

// The progress function of a download: runs at least about once a second, also while nothing
// arrives.
struct DownloadProgress {
    const std::atomic<bool>* stop = nullptr;
    StallWatch watch;
};

int keepDownloading(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t)
{
    auto& progress = *static_cast<DownloadProgress*>(user);
    return (progress.stop->load() || progress.watch.stalled(static_cast<std::int64_t>(now))) ? 1 : 0;
}

// A handle set up for one bounded GET of url (the program's web rules, curl::webGet) whose stop
// flag aborts it within about a second: the progress function runs at least that often, also
// while nothing arrives.
curl::EasyHandle makeGet(const std::string& url, std::chrono::milliseconds connectTimeout, const std::atomic<bool>& stop)
{
    curl::EasyHandle handle = curl::webGet(url, connectTimeout);
    if (!handle) {
        return handle;
    }
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, keepGoing);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stop));
    return handle;
}

// True when the transfer ended without error and with a 2xx status.
bool succeeded(CURL* curl, CURLcode result)
{
    long status = 0;
    return result == CURLE_OK && curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK
        && status >= 200 && status < 300;
}

struct FileSink {
    CURL* curl = nullptr;
    int fd = -1;
    std::uint64_t limit = 0;
    std::atomic<std::uint64_t>* done = nullptr;
    const BackgroundDownloader::Notify* notify = nullptr;
    bool sizeReported = false;
    bool writeFailed = false;
};

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& sink = *static_cast<FileSink*>(user);
    const std::size_t bytes = size * count;
    if (!sink.sizeReported) {
        // The first bytes of the body: the answer that is really downloaded (after any
        // redirect) has arrived, and its announced length is the total.
        sink.sizeReported = true;
        curl_off_t length = -1;
        if (curl_easy_getinfo(sink.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
            (*sink.notify)(BackgroundDownloader::kTotalSizeEvent, static_cast<double>(length));
        }
    }
    if (bytes > sink.limit - sink.done->load()) {
        return 0; // over the limit: returning less than offered aborts the transfer
    }
    std::size_t written = 0;
    while (written < bytes) {
        const ssize_t n = ::write(sink.fd, data + written, bytes - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            sink.writeFailed = true;
            return 0;
        }
        written += static_cast<std::size_t>(n);
        sink.done->fetch_add(static_cast<std::uint64_t>(n));
    }
    return bytes;
}

struct MemorySink {
    std::string* body = nullptr;
    std::size_t limit = 0;
};

std::size_t writeToMemory(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& sink = *static_cast<MemorySink*>(user);
    const std::size_t bytes = size * count;
    if (bytes > sink.limit - sink.body->size()) {
        return 0;
    }
    sink.body->append(data, bytes);
    return bytes;
}

} // namespace

namespace transfer {

bool ready()
{
    return curl::ready();
}

double download(const std::string& url, const std::string& destination, const BackgroundDownloader::Limits& limits,
                const std::atomic<bool>& stop, std::atomic<std::uint64_t>& done,
                const BackgroundDownloader::Notify& notify)
{
    // Always a new file of this task, never one that was there: an old file (or a link placed
    // under its name) is removed first, and the new one is created exclusively.
    ::unlink(destination.c_str());
    constexpr int kNewFile = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    const int fd = ::open(destination.c_str(), kNewFile, 0600);
    if (fd < 0) {
        return BackgroundDownloader::kEndedNotWritten;
    }
    bool whole = false;
    bool written = true;
    if (curl::EasyHandle handle = makeGet(url, limits.connectTimeout, stop)) {
        CURL* curl = handle.get();
        FileSink sink{curl, fd, limits.maxBytes, &done, &notify, false, false};
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        DownloadProgress progress{&stop, StallWatch{limits.stallTime, limits.stallBytesPerSecond, {}}};
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, keepDownloading);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
        const CURLcode result = curl_easy_perform(curl);
        whole = succeeded(curl, result);
        written = !sink.writeFailed;
    }
    // The file is closed (and its data handed to the system) before the end is told.
    written = (::fsync(fd) == 0) && written;
    written = (::close(fd) == 0) && written;
    return !written ? BackgroundDownloader::kEndedNotWritten
         : whole    ? BackgroundDownloader::kEndedWhole
                    : BackgroundDownloader::kEndedFailed;
}

std::string read(const std::string& url, const BackgroundRead::Limits& limits, const std::atomic<bool>& stop)
{
    std::string body;
    if (curl::EasyHandle handle = makeGet(url, limits.connectTimeout, stop)) {
        CURL* curl = handle.get();
        MemorySink sink{&body, limits.maxBytes};
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToMemory);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, curl::millis(limits.totalTimeout));
        if (!succeeded(curl, curl_easy_perform(curl))) {
            body.clear();
        }
    }
    return body;
}

} // namespace transfer
} // namespace helvord::platform
