#include "ui/records/record_downloader.h"

#include "platform/network.h"

#include <QMetaObject>

#include <utility>

namespace helvord::ui {

ThreadRecordDownloader::ThreadRecordDownloader(std::chrono::milliseconds connectTimeout,
                                               std::chrono::milliseconds totalTimeout)
    : connectTimeout_(connectTimeout), totalTimeout_(totalTimeout)
{
}

ThreadRecordDownloader::~ThreadRecordDownloader()
{
    cancel_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
}

void ThreadRecordDownloader::start(const std::string& url, std::function<void(std::string body)> done)
{
    if (worker_.joinable()) {
        worker_.join(); // the previous download has handed its body over already
    }
    cancel_ = false;
    worker_ = std::thread([this, url, done = std::move(done)]() mutable {
        platform::SystemHttpClient client(connectTimeout_, totalTimeout_);
        std::string body = client.readResource(url, cancel_);
        // Queued to this object's (the GUI) thread; dropped if the object is gone by then.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), body = std::move(body)]() { done(body); }, Qt::QueuedConnection);
    });
}

} // namespace helvord::ui
