#include "platform/system_clock.h"

#include <ctime>

namespace helvord::platform {

shell::LocalDateTime SystemClock::now() const
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t); // the C runtime's thread-safe form, arguments the other way round
#else
    localtime_r(&t, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

} // namespace helvord::platform
