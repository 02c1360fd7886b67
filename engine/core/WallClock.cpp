/*
 * Gives the time in whole milliseconds, from the system or from a start time plus accumulated
 * seconds.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cmath>

namespace eng {

std::int64_t SystemWallClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SteppedWallClock::NowMs() const {
    // Rounds the sum, not each step, so two steps of 0.0004 s read as 1 ms.
    return _startMs + static_cast<std::int64_t>(std::llround(_elapsedSeconds * 1000.0));
}

void SteppedWallClock::Advance(double seconds) {
    if (seconds > 0.0 && std::isfinite(seconds)) _elapsedSeconds += seconds;
}

} // namespace eng
