/*
 * Reads the lawn lists and checks the earnings multipliers before play; the looks are not checked,
 * and their list may be empty.
 */
#include "game/data/LawnConfig.h"

#include <cmath>
#include <stdexcept>

namespace game {

void LawnLookData::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "grass", grass);
    eng::Field(v, "land", land);
}

void LawnConfig::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "earnMultipliers", earnMultipliers);
    eng::Field(v, "looks", looks);
}

void LawnConfig::Validate(const std::string& where) const {
    // Has to come first, as the next check reads entry 0.
    if (earnMultipliers.empty())
        throw std::invalid_argument(where +
                                    ".earnMultipliers: needs one entry per lawn, the first lawn's first");
    if (earnMultipliers[0] != 1.0f)
        throw std::invalid_argument(where + ".earnMultipliers[0]: the first lawn's multiplier is 1");
    for (size_t i = 0; i < earnMultipliers.size(); ++i)
        if (!(earnMultipliers[i] >= 1.0f && earnMultipliers[i] <= 1000.0f))
            throw std::invalid_argument(where + ".earnMultipliers[" + std::to_string(i) +
                                        "]: must be 1 to 1000");
}

} // namespace game
