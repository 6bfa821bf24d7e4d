#include "platform/downloader.h"

#include "platform/transfer.h"

#include <system_error>
#include <utility>

namespace helvord::platform {

BackgroundDownloader::BackgroundDownloader(Limits limits) : limits_(limits)
{
    transfer::ready();
}

BackgroundDownloader::~BackgroundDownloader()
{
    stop();
}

bool BackgroundDownloader::addTask(const std::string& url, const std::string& destination, Notify notify)
{
    const std::lock_guard lock(mutex_);
    if (running_ || !transfer::ready() || worker_.get_id() == std::this_thread::get_id()) {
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
            const double ended = transfer::download(url, destination, limits_, stop_, done_, notify);
            // A new task may be added as soon as the end is known; it waits for this thread first.
            running_ = false;
            notify(kEndedEvent, ended);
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
    transfer::ready();
}

BackgroundRead::~BackgroundRead()
{
    stop();
}

bool BackgroundRead::start(const std::string& url, Done done)
{
    const std::lock_guard lock(mutex_);
    if (running_ || !transfer::ready() || worker_.get_id() == std::this_thread::get_id()) {
        return false;
    }
    if (worker_.joinable()) {
        worker_.join();
    }
    stop_ = false;
    running_ = true;
    try {
        worker_ = std::thread([this, url, done = std::move(done)] {
            std::string body = transfer::read(url, limits_, stop_);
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
