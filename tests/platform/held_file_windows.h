#pragma once
// Another program holding a file open without sharing it, as an antivirus scanner, the search
// indexer or a sync client does for a moment after a file is written: a thread of the test opens
// the file (no sharing: nobody else may read, write, rename or delete it) and closes it after a
// while, or only when the test lets go.

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

namespace helvord::testing {

class HeldFile {
public:
    // Holds the file for `hold`, or until letGo() (or the end of this object) without it. The
    // constructor returns once the file is open; isHeld() says whether it could be opened.
    explicit HeldFile(const std::filesystem::path& file,
                      std::optional<std::chrono::milliseconds> hold = std::nullopt)
        : thread_([this, file, hold] { run(file, hold); })
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return opened_.has_value(); });
    }
    ~HeldFile()
    {
        letGo();
        thread_.join();
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool isHeld() const { return opened_.value_or(false); }
    void letGo()
    {
        const std::lock_guard lock(mutex_);
        letGo_ = true;
        changed_.notify_all();
    }

private:
    void run(const std::filesystem::path& file, std::optional<std::chrono::milliseconds> hold)
    {
        const HANDLE handle =
            ::CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        std::unique_lock lock(mutex_);
        opened_ = handle != INVALID_HANDLE_VALUE;
        changed_.notify_all();
        if (hold) {
            changed_.wait_for(lock, *hold, [this] { return false; }); // the whole while, whatever letGo says
        } else {
            changed_.wait(lock, [this] { return letGo_; });
        }
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<bool> opened_;
    bool letGo_ = false;
    std::thread thread_; // last: started once the members above exist
};

} // namespace helvord::testing
