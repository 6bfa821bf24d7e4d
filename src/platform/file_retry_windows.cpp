#include "platform/file_retry_windows.h"

namespace helvord::platform {

bool heldForAMoment(DWORD error)
{
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_ACCESS_DENIED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
        return true;
    default:
        return false;
    }
}

DWORD retryWhileHeld(const std::function<DWORD()>& attempt, const std::function<void(DWORD ms)>& wait)
{
    DWORD error = attempt();
    for (int tries = 1; tries < kHeldFileTries && error != ERROR_SUCCESS && heldForAMoment(error); ++tries) {
        wait(kHeldFileFirstWaitMs * static_cast<DWORD>(tries));
        error = attempt();
    }
    ::SetLastError(error);
    return error;
}

} // namespace helvord::platform
