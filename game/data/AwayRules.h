// What the game offers on coming back, decided from plain values: the stored time of last play
// read back, the absence measured against the clock, and the money the mower earned meanwhile at
// the blades' rate (from the levels, not from a measured burst), a share of it, up to a cap.
#pragma once

#include "game/data/AwayConfig.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The stored text of a time: milliseconds since 1970 UTC in decimal digits.
std::string LastPlayedText(std::int64_t ms);
/// The time a stored text holds; nothing for a text that is not a whole number of 1 to 18
/// digits (a sign, spaces, a fraction, letters).
std::optional<std::int64_t> ParseLastPlayed(std::string_view text);

/// The blades' money per second without tapping or boost: the earning of the blade level per
/// tick (a tick a second) for each blade the bracket level carries, times `multiplier`. 0 for a
/// level past the list.
double EarnPerSecond(const std::vector<std::int32_t>& earnings, std::int32_t bladeLv, std::int32_t blades,
                     double multiplier);

struct AwayFacts {
    std::optional<std::string> stored; ///< the stored time of last play; nothing when none is stored
    std::int64_t nowMs = 0;            ///< the clock now
    double earnPerSecond = 0.0;        ///< the blades' rate (EarnPerSecond)
    AwayConfig config;
};

enum class AwayOutcome {
    NoRecord,    ///< no time of last play is stored (a first start): nothing to offer
    Unreadable,  ///< the stored time cannot be read: nothing offered
    ClockBehind, ///< the clock is before the stored time (set back, or a time from the future)
    TooShort,    ///< away for less than the shortest absence welcomed back
    Nothing,     ///< away long enough, but the mower earns nothing at its levels
    Offer        ///< the money offered
};

struct AwayOffer {
    AwayOutcome outcome = AwayOutcome::NoRecord;
    double seconds = 0.0;    ///< the absence counted (at most the cap)
    bool capped = false;     ///< the absence was longer than the cap
    std::int32_t amount = 0; ///< with `Offer`: the money (rounded down, limited to 32 bits)

    bool operator==(const AwayOffer&) const = default;
};

AwayOffer DecideAway(const AwayFacts& facts);

} // namespace game
