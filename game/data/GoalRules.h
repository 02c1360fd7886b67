// The goals' rules, decided from plain values: which goal comes at a given place of the designer's
// list (its repeats growing), where its progress starts, how a move of the player advances it,
// when it is finished, and the words the goal bar shows.
#pragma once

#include "game/data/GoalConfig.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

/// The goal at one place of the list, its repeats' growth applied.
struct Goal {
    std::string id;
    GoalKind kind = GoalKind::Buy;
    PartType partType = PartType::None;
    std::int32_t target = 1;
    std::int32_t reward = 0;

    bool operator==(const Goal&) const = default;
};

/// A move of the player that may count for a goal: a purchase, a merge into a part of level
/// `amount`, `amount` money earned, an upgrade of the mower's `partType` to level `amount`.
struct GoalEvent {
    GoalKind kind = GoalKind::Buy; ///< `Buy`, `Merge`, `Earn` or `Upgrade` (a level is an upgrade)
    PartType partType = PartType::None;
    std::int32_t amount = 1;
};

/// The mower's part levels by part type (index 1 to 5; index 0 unused).
using PartLevels = std::array<std::int32_t, 6>;

/// The goal number `index` (0 first) of `config`; nothing when the list is empty or `index` < 0.
/// Past the list's end its entries from `repeatFrom` on come round again, each round's target and
/// reward `repeatGrowth` times the last (limited to 32 bits), the id followed by "-" and the round
/// (2 for the first repeat).
std::optional<Goal> GoalAt(const GoalConfig& config, std::int32_t index);
/// The progress of `goal` when it starts: the part's level for a level goal, 0 for the others.
std::int32_t StartProgress(const Goal& goal, const PartLevels& levels);
/// The progress after `event`: counted when the event is of the goal's kind (and part, when the
/// goal names one), never past the target.
std::int32_t Advance(const Goal& goal, std::int32_t progress, const GoalEvent& event);
/// Whether `progress` finishes `goal`.
bool Finished(const Goal& goal, std::int32_t progress);
/// What the goal bar says, as a strings key and the number for its place "{n}": in English "Buy 3
/// parts", "Merge 5 parts", "Earn 10K$", "Upgrade the bracket", "Make 3 upgrades", "Blade to
/// level 2" (amounts in the short form, as every number on screen).
struct GoalWords {
    std::string key; ///< "goal.buy.many", "goal.merge.one.LunTai", "goal.level.DaoPian", ...
    std::string n;   ///< the goal's target in the short form, rounded up
};
GoalWords GoalWordsOf(const Goal& goal);

} // namespace game
