#include "platform/network.h"

#include "platform/winhttp_get.h"

namespace helvord::platform {
namespace {

// The body of the answer, within the limit, until the caller cancels. Without a body string
// the transfer ends with the status: the connection test needs nothing more.
class BodyHandler final : public winhttp::GetHandler {
public:
    BodyHandler(std::string* body, std::size_t limit, const std::atomic<bool>* cancel)
        : body_(body), limit_(limit), cancel_(cancel)
    {
    }

    bool keepGoing(std::uint64_t) override { return cancel_ == nullptr || !cancel_->load(); }
    Step answer(std::int64_t length) override
    {
        if (body_ == nullptr) {
            return Step::enough;
        }
        // A body announced as too large is refused before any of it is read.
        return length >= 0 && static_cast<std::uint64_t>(length) > limit_ ? Step::giveUp : Step::readBody;
    }
    bool body(const char* data, std::size_t size) override
    {
        if (size > limit_ - body_->size()) {
            return false; // over the limit
        }
        body_->append(data, size);
        return true;
    }

private:
    std::string* body_;
    std::size_t limit_;
    const std::atomic<bool>* cancel_;
};

winhttp::GetOptions optionsOf(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds totalTimeout)
{
    winhttp::GetOptions options;
    options.connectTimeout = connectTimeout;
    options.totalTimeout = totalTimeout;
    options.receiveTimeout = totalTimeout;
    options.http10 = true;
    // Every request goes to the origin server: a cached copy of the record file or of the
    // version description would hide a newer one.
    options.noCache = true;
    return options;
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
    BodyHandler handler(&body, maxBodyBytes_, nullptr);
    if (winhttp::get(url, optionsOf(connectTimeout_, totalTimeout_), handler) != winhttp::Ending::whole) {
        return {};
    }
    return body;
}

std::string SystemHttpClient::readResource(const std::string& url, const std::atomic<bool>& cancel)
{
    std::string body;
    BodyHandler handler(&body, maxBodyBytes_, &cancel);
    if (winhttp::get(url, optionsOf(connectTimeout_, totalTimeout_), handler) != winhttp::Ending::whole
        || cancel.load()) {
        return {};
    }
    return body;
}

bool SystemHttpClient::answersWithSuccess(const std::string& url)
{
    BodyHandler statusOnly(nullptr, 0, nullptr);
    return winhttp::get(url, optionsOf(connectTimeout_, totalTimeout_), statusOnly) == winhttp::Ending::enough;
}

} // namespace helvord::platform
