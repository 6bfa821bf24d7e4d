#pragma once
// The low-speed limit of a download, the same whatever library carries it: fewer than
// minBytesPerSecond (at least one byte) over the last `window`, while waiting for the answer as
// well as during the body, abandons the transfer. The transfer asks at least about once a second,
// also while nothing arrives, so a stall is noticed within about a second of the window's end.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <utility>

namespace helvord::platform {

struct StallWatch {
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds window{};
    long minBytesPerSecond = 0;
    std::deque<std::pair<Clock::time_point, std::int64_t>> samples; // (when, bytes by then)

    // bytes: all bytes of the body received so far.
    bool stalled(std::int64_t bytes)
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
        const auto wanted = static_cast<std::int64_t>(minBytesPerSecond) * window.count() / 1000;
        return bytes - samples.front().second < std::max<std::int64_t>(wanted, 1);
    }
};

} // namespace helvord::platform
