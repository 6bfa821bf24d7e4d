#include "platform/downloader.h"

#include "platform/curl_handle.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>

namespace helvord::platform {
namespace {

int keepGoing(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0; // non-zero aborts
}

// The low-speed limit of a download: fewer than minBytesPerSecond over the last `window` (while
// waiting for the answer as well as during the body) abandons the transfer. The progress
// function runs at least about once a second, also while nothing arrives, so a stall is noticed
// within about a second of the window's end.
struct StallWatch {
    using Clock = std::chrono::steady_clock;
    const std::atomic<bool>* stop = nullptr;
    std::chrono::milliseconds window{};
    long minBytesPerSecond = 0;
    std::deque<std::pair<Clock::time_point, curl_off_t>> samples; // (when, bytes by then)

    bool stalled(curl_off_t bytes)
    {
        const Clock::time_point now = Clock::now();
        if (samples.empty() || now - samples.back().first >= std::chrono::milliseconds(100)) {
            samples.emplace_back(now, bytes);
        }
        // The oldest sample kept is the last one at or before the window's start.
        while (samples.size() >= 2 && samples[1].first <= now - window) {
            samples.pop_front();
        }
        if (samples.front().first > now - window) {
            return false; // not a whole window yet
        }
        const auto wanted = static_cast<curl_off_t>(minBytesPerSecond) * window.count() / 1000;
        return bytes - samples.front().second < std::max<curl_off_t>(wanted, 1);
    }
};

int keepDownloading(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t)
{
    auto& watch = *static_cast<StallWatch*>(user);
    return (watch.stop->load() || watch.stalled(now)) ? 1 : 0;
}

// A handle set up for one bounded GET of url: web addresses only (also after a redirect), no
// cached copy, an error status ends the transfer, and the stop flag aborts it within about a
// second (the progress function runs at least that often, also while nothing arrives).
curl::EasyHandle makeGet(const std::string& url, std::chrono::milliseconds connectTimeout, const std::atomic<bool>& stop)
{
    curl::EasyHandle handle{curl_easy_init()};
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
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, curl::millis(connectTimeout));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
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

BackgroundDownloader::BackgroundDownloader(Limits limits) : limits_(limits)
{
    curl::ready();
}

BackgroundDownloader::~BackgroundDownloader()
{
    stop();
}

bool BackgroundDownloader::addTask(const std::string& url, const std::string& destination, Notify notify)
{
    const std::lock_guard lock(mutex_);
    if (running_ || !curl::ready() || worker_.get_id() == std::this_thread::get_id()) {
        return false;
    }
    if (worker_.joinable()) {
        worker_.join(); // the last task has ended; its thread is about to return
    }
    stop_ = false;
    done_ = 0;
    running_ = true;
    try {
        worker_ = std::thread([this, url, destination, notify = std::move(notify)] {
            // Always a new file of this task, never one that was there: an old file (or a link
            // placed under its name) is removed first, and the new one is created exclusively.
            ::unlink(destination.c_str());
            constexpr int kNewFile = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
            const int fd = ::open(destination.c_str(), kNewFile, 0600);
            if (fd < 0) {
                running_ = false;
                notify(kEndedEvent, kEndedNotWritten);
                return;
            }
            bool whole = false;
            bool written = true;
            if (curl::EasyHandle handle = makeGet(url, limits_.connectTimeout, stop_)) {
                CURL* curl = handle.get();
                FileSink sink{curl, fd, limits_.maxBytes, &done_, &notify, false, false};
                curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
                curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
                curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
                StallWatch watch{&stop_, limits_.stallTime, limits_.stallBytesPerSecond, {}};
                curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, keepDownloading);
                curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &watch);
                const CURLcode result = curl_easy_perform(curl);
                whole = succeeded(curl, result);
                written = !sink.writeFailed;
            }
            // The file is closed (and its data handed to the system) before the end is told.
            written = (::fsync(fd) == 0) && written;
            written = (::close(fd) == 0) && written;
            // A new task may be added as soon as the end is known; it waits for this thread first.
            running_ = false;
            notify(kEndedEvent, !written ? kEndedNotWritten : whole ? kEndedWhole : kEndedFailed);
        });
    } catch (const std::system_error&) {
        running_ = false;
        return false;
    }
    return true;
}

void BackgroundDownloader::stop()
{
    const std::lock_guard lock(mutex_);
    stop_ = true;
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) {
        worker_.join();
    }
}

BackgroundRead::BackgroundRead(Limits limits) : limits_(limits)
{
    curl::ready();
}

BackgroundRead::~BackgroundRead()
{
    stop();
}

bool BackgroundRead::start(const std::string& url, Done done)
{
    const std::lock_guard lock(mutex_);
    if (running_ || !curl::ready() || worker_.get_id() == std::this_thread::get_id()) {
        return false;
    }
    if (worker_.joinable()) {
        worker_.join();
    }
    stop_ = false;
    running_ = true;
    try {
        worker_ = std::thread([this, url, done = std::move(done)] {
            std::string body;
            if (curl::EasyHandle handle = makeGet(url, limits_.connectTimeout, stop_)) {
                CURL* curl = handle.get();
                MemorySink sink{&body, limits_.maxBytes};
                curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToMemory);
                curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
                curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
                curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, curl::millis(limits_.totalTimeout));
                if (!succeeded(curl, curl_easy_perform(curl))) {
                    body.clear();
                }
            }
            running_ = false;
            done(std::move(body));
        });
    } catch (const std::system_error&) {
        running_ = false;
        return false;
    }
    return true;
}

void BackgroundRead::stop()
{
    const std::lock_guard lock(mutex_);
    stop_ = true;
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) {
        worker_.join();
    }
}

} // namespace helvord::platform
