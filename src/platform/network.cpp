#include "platform/network.h"

#include <utility>

namespace helvord::platform {

NetworkConnectionTest::NetworkConnectionTest(std::string address, std::chrono::milliseconds timeout,
                                             OnlineState onlineState)
    : address_(std::move(address)), timeout_(timeout), onlineState_(std::move(onlineState))
{
}

bool NetworkConnectionTest::isOnline()
{
    if (!onlineState_ || !onlineState_()) {
        return false;
    }
    return SystemHttpClient(timeout_, timeout_).answersWithSuccess(address_);
}

} // namespace helvord::platform
