// The designer's list of goals: one short goal at a time, each with a target and a money reward.
// The list is played in order; from `repeatFrom` on its entries repeat, their targets and rewards
// growing by `repeatGrowth` with every round.
#pragma once

#include "engine/core/Fields.h"
#include "game/data/EnumTraits.h"
#include "game/data/PartType.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// What a goal counts.
enum class GoalKind : std::int32_t {
    Buy = 0,     ///< parts bought
    Merge = 1,   ///< merges (of `partType`, or of any part for `None`)
    Earn = 2,    ///< money earned by the blades
    Upgrade = 3, ///< parts put onto the mower (of `partType`, or of any part for `None`)
    Level = 4    ///< the mower's `partType` reaches level `target`
};

template <> struct EnumTraits<GoalKind> {
    static constexpr std::array<GoalKind, 5> members{GoalKind::Buy, GoalKind::Merge, GoalKind::Earn,
                                                     GoalKind::Upgrade, GoalKind::Level};
    static constexpr std::array<std::string_view, 5> names{"Buy", "Merge", "Earn", "Upgrade", "Level"};
};

inline const std::vector<std::string_view>& EnumNames(GoalKind) {
    static const std::vector<std::string_view> names{EnumTraits<GoalKind>::names.begin(),
                                                     EnumTraits<GoalKind>::names.end()};
    return names;
}

/// One entry of the designer's list.
struct GoalData {
    std::string id;                     ///< a short name, shown by the simulator's state
    GoalKind kind = GoalKind::Buy;      ///< what it counts
    PartType partType = PartType::None; ///< the part it is about (`None`: any; `Level` needs one)
    std::int32_t target = 1;            ///< the count, amount or level that finishes it
    std::int32_t reward = 0;            ///< money paid when it is collected

    void Fields(eng::FieldVisitor& v);
};

struct GoalConfig {
    std::vector<GoalData> goals;
    /// The first entry of the part of the list that repeats once the list is played through.
    std::int32_t repeatFrom = 0;
    /// Factor on the targets and rewards of each further round of the repeating entries.
    float repeatGrowth = 2.0f;

    void Fields(eng::FieldVisitor& v);
    /// Throws std::invalid_argument naming `where` and the field when the list cannot be played.
    void Validate(const std::string& where) const;
};

} // namespace game
