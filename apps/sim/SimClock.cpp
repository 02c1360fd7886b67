/*
 * Computes the simulated clock's start in milliseconds, falling back to a fixed start when there
 * is no store, no stored text or no readable time.
 */
#include "apps/sim/SimClock.h"

#include "apps/common/GameSession.h"
#include "game/data/AwayRules.h"
#include "game/data/StoredKeys.h"

#include <cmath>

namespace sim {

std::int64_t SimClockStart(const eng::SettingsStore* store, double awaySeconds) {
    const std::optional<std::string> text =
        store ? store->GetText(game::SaveKeys::kLastPlayed) : std::nullopt;
    const std::optional<std::int64_t> last = text ? game::ParseLastPlayed(*text) : std::nullopt;
    const std::int64_t from = last ? *last : game::SessionOptions::kClockStartMs;
    // Rounded to whole milliseconds: 1.5 s adds 1500.
    return from + static_cast<std::int64_t>(std::llround(awaySeconds * 1000.0));
}

} // namespace sim
