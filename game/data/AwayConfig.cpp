/*
 * Binds the away-earnings numbers to their configuration names and rejects values outside their
 * ranges, stopping at the first bad field.
 */
#include "game/data/AwayConfig.h"

#include <cmath>
#include <stdexcept>

namespace game {

void AwayConfig::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "fraction", fraction);
    eng::Field(v, "capHours", capHours);
    eng::Field(v, "minSeconds", minSeconds);
}

void AwayConfig::Validate(const std::string& where) const {
    // The range is tested in negated form so that NaN, which fails both comparisons, is rejected
    // too.
    if (!(fraction >= 0.0f && fraction <= 1.0f))
        throw std::invalid_argument(where + ".fraction: must be 0 to 1 (a share of the earning rate)");
    if (!(capHours >= 0.0f && capHours <= 24.0f * 30.0f))
        throw std::invalid_argument(where + ".capHours: must be 0 to 720 hours");
    // With no upper bound here, infinity would pass the comparison and has to be refused
    // separately.
    if (!(minSeconds >= 0.0f && std::isfinite(minSeconds)))
        throw std::invalid_argument(where + ".minSeconds: must be 0 or more seconds");
}

} // namespace game
