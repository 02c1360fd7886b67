// The wall clock: the time of day as milliseconds since 1970 UTC. The platform gives the
// system's; a run that must not depend on the moment it is played (the simulator, tests) gives a
// stepped one that starts at a set time and moves on only as the run's own time does.
#pragma once

#include <cstdint>

namespace eng {

class WallClock {
public:
    virtual ~WallClock() = default;
    /// Milliseconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t NowMs() const = 0;
};

/// The system's clock (which the device's owner may set as they like).
class SystemWallClock final : public WallClock {
public:
    std::int64_t NowMs() const override;
};

/// A clock that reads `startMs` until it is advanced, and then that much later.
class SteppedWallClock final : public WallClock {
public:
    explicit SteppedWallClock(std::int64_t startMs) : _startMs(startMs) {}
    std::int64_t NowMs() const override;
    /// Moves the clock on by `seconds` (ignored when not positive).
    void Advance(double seconds);

private:
    std::int64_t _startMs;
    double _elapsedSeconds = 0.0;
};

} // namespace eng
