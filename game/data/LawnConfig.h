// The designer's lawns: the permanent earnings multiplier of each lawn reached and each lawn's
// look (the colours of its grass and its ground). The lists' last entries repeat for the lawns
// past their end; the first lawn's multiplier is 1, so its payments are the plain earnings.
#pragma once

#include "engine/core/Fields.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace game {

struct LawnLookData {
    eng::Color grass{1.0f, 1.0f, 1.0f, 1.0f}; ///< tint of the grass tufts
    eng::Color land{1.0f, 1.0f, 1.0f, 1.0f};  ///< tint of the ground under them

    void Fields(eng::FieldVisitor& v);
};

struct LawnConfig {
    std::vector<float> earnMultipliers{1.0f}; ///< by lawn reached, the first lawn first
    std::vector<LawnLookData> looks;          ///< by lawn; none: every lawn keeps the scene's look

    void Fields(eng::FieldVisitor& v);
    /// Throws std::invalid_argument naming `where` and the field for a list play cannot use.
    void Validate(const std::string& where) const;
};

} // namespace game
