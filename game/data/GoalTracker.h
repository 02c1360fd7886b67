// The player's current goal and its progress, saved: which goal of the designer's list is on
// (`goalIndex`) and how far it has come since it started (`goalProgress`). The player's moves are
// counted here as they are saved, each in the same step as the move; collecting a finished goal
// pays its reward and starts the next one in one step.
#pragma once

#include "game/data/GoalRules.h"
#include "game/data/StoredKeys.h"
#include "game/foundation/IntProperty.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

class GoalTracker {
public:
    /// `make(key, def)` builds the saved property of a key ("goalIndex", "goalProgress").
    template <typename Make>
    explicit GoalTracker(Make make)
        : goalIndex(make(std::string(SaveKeys::kGoalIndex), 0)),
          goalProgress(make(std::string(SaveKeys::kGoalProgress), 0)) {}

    IntProperty goalIndex;    ///< the place of the current goal in the list, 0 first
    IntProperty goalProgress; ///< counted since the current goal started (not used by level goals)

    /// The current goal; nothing when the configuration has no goals or is not loaded.
    std::optional<Goal> Current();
    /// How far the current goal has come: a level goal reads the mower's level, the others the
    /// saved count. 0 without a goal.
    std::int32_t Progress(const PartLevels& levels);
    /// Whether the current goal is finished and its reward can be collected.
    bool Finished(const PartLevels& levels);
    /// Counts `event` for the current goal; writes only when the progress moves.
    void Count(const GoalEvent& event);
    /// Pays the finished goal's reward into `money` (saturating) and starts the next goal, in one
    /// saved step; the reward paid, or nothing (and no change) when no goal is finished.
    std::optional<std::int32_t> Collect(IntProperty& money, const PartLevels& levels);
    /// Starts the goals over from the first (a new lawn); the caller's step saves it.
    void Restart();
};

} // namespace game
