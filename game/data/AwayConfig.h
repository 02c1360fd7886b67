// The designer's numbers for the money the mower earns while the game is away: the share of the
// blades' earning rate it keeps, the longest absence that counts, and the shortest that is
// welcomed back.
#pragma once

#include "engine/core/Fields.h"

#include <string>

namespace game {

struct AwayConfig {
    float fraction = 0.25f;   ///< share of the blades' rate earned while away, 0 to 1
    float capHours = 2.0f;    ///< an absence counts up to this long, hours
    float minSeconds = 60.0f; ///< a shorter absence is not welcomed back, seconds

    void Fields(eng::FieldVisitor& v);
    /// Throws std::invalid_argument naming `where` and the field for a value play cannot use.
    void Validate(const std::string& where) const;
};

} // namespace game
