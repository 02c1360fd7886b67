/*
 * Names the goal list's settings for the field visitor and rejects a list that play could not work
 * through. Validation throws at the first fault, so the checks behind it can rely on the earlier
 * ones having passed.
 */
#include "game/data/GoalConfig.h"

#include <stdexcept>

namespace game {

void GoalData::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "id", id);
    eng::Field(v, "kind", kind);
    eng::Field(v, "partType", partType);
    eng::Field(v, "target", target);
    eng::Field(v, "reward", reward);
}

void GoalConfig::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "goals", goals);
    eng::Field(v, "repeatFrom", repeatFrom);
    eng::Field(v, "repeatGrowth", repeatGrowth);
}

void GoalConfig::Validate(const std::string& where) const {
    const auto fault = [&where](const std::string& field, const std::string& what) {
        throw std::invalid_argument(where + "." + field + ": " + what);
    };
    // With an empty list the repeat settings are not checked either.
    if (goals.empty()) return; // no goals: none is shown
    const auto count = static_cast<std::int32_t>(goals.size());
    if (repeatFrom < 0 || repeatFrom >= count)
        fault("repeatFrom",
              std::to_string(repeatFrom) + " is not an entry of the " + std::to_string(count) + " goals");
    // The negated comparison also rejects NaN, which a plain "less than 1" test would let through.
    if (!(repeatGrowth >= 1.0f) || repeatGrowth > 100.0f)
        fault("repeatGrowth", "must be 1 to 100 (a factor on the repeated targets and rewards)");
    for (std::int32_t i = 0; i < count; ++i) {
        const GoalData& g = goals[static_cast<size_t>(i)];
        const std::string at = "goals[" + std::to_string(i) + "]";
        if (g.target < 1) fault(at + ".target", "must be at least 1");
        if (g.reward < 0) fault(at + ".reward", "must not be negative");
        if (g.kind == GoalKind::Level) {
            if (g.partType == PartType::None) fault(at + ".partType", "a level goal names its part");
            if (g.target > 4) fault(at + ".target", "a level goal's target is a level, 1 to 4");
            // Entries from repeatFrom on have their targets multiplied each round: level 4 with a
            // growth of 2 would become 8, past the highest level. With repeatFrom 0 no level goal
            // is accepted at all.
            if (i >= repeatFrom) fault(at + ".kind", "a level goal cannot repeat with a growing target");
        }
    }
}

} // namespace game
