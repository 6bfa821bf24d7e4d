#pragma once
// The transfers of downloader.h on the system's HTTP library, one implementation per library
// (downloader_curl.cpp, downloader_winhttp.cpp); downloader.cpp runs them on the worker threads.

#include "platform/downloader.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace helvord::platform::transfer {

// The library's one-time set-up; false when it cannot be used.
bool ready();

// Downloads url into a new file destination (UTF-8 path): a file of that name is removed and a
// new one created exclusively, readable and writable by its owner only. Calls notify with the
// total size (never with the end) and adds the bytes written to done. Returns the end value:
// kEndedWhole, kEndedNotWritten (the file could not be created or written) or kEndedFailed. The
// file is closed, its data handed to the system, before it returns.
double download(const std::string& url, const std::string& destination, const BackgroundDownloader::Limits& limits,
                const std::atomic<bool>& stop, std::atomic<std::uint64_t>& done,
                const BackgroundDownloader::Notify& notify);

// The body of a 2xx answer within the limits, or empty.
std::string read(const std::string& url, const BackgroundRead::Limits& limits, const std::atomic<bool>& stop);

} // namespace helvord::platform::transfer
