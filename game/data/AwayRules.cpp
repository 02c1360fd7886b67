/*
 * Turns a stored time, a clock reading and an earning rate into an offer, working only on the
 * values passed in. DecideAway reads the stored text through ParseLastPlayed and returns at the
 * first reason not to pay.
 */
#include "game/data/AwayRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

std::string LastPlayedText(std::int64_t ms) {
    return std::to_string(ms);
}

std::optional<std::int64_t> ParseLastPlayed(std::string_view text) {
    // Eighteen digits stay below the 64-bit limit of about 9.22e18, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t ms = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        ms = ms * 10 + (c - '0');
    }
    return ms;
}

double EarnPerSecond(const std::vector<std::int32_t>& earnings, std::int32_t bladeLv, std::int32_t blades,
                     double multiplier) {
    if (bladeLv < 0 || static_cast<size_t>(bladeLv) >= earnings.size() || blades <= 0) return 0.0;
    return static_cast<double>(earnings[static_cast<size_t>(bladeLv)]) * blades * std::max(0.0, multiplier);
}

AwayOffer DecideAway(const AwayFacts& f) {
    if (!f.stored) return {AwayOutcome::NoRecord};
    const std::optional<std::int64_t> last = ParseLastPlayed(*f.stored);
    if (!last) return {AwayOutcome::Unreadable};
    if (f.nowMs < *last) return {AwayOutcome::ClockBehind};
    const double away = static_cast<double>(f.nowMs - *last) / 1000.0;
    if (away < f.config.minSeconds) return {AwayOutcome::TooShort, away};
    const double cap = static_cast<double>(f.config.capHours) * 3600.0;
    const bool capped = away > cap;
    const double seconds = capped ? cap : away;
    // With the default configuration, a rate of 10 and 3 hours away, the cap leaves 7200 seconds
    // and the offer is 10 * 7200 * 0.25 = 18000.
    const double money = std::floor(f.earnPerSecond * seconds * static_cast<double>(f.config.fraction));
    const double limit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    // Clamped before the cast because converting a double outside the 32-bit range is undefined.
    const auto amount = static_cast<std::int32_t>(std::clamp(money, 0.0, limit));
    if (amount <= 0) return {AwayOutcome::Nothing, seconds, capped};
    return {AwayOutcome::Offer, seconds, capped, amount};
}

} // namespace game
