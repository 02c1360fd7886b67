/*
 * Ties the saved goal place and progress to the loaded configuration. The goal is worked out
 * afresh on each call, so moving the index is enough to switch goals.
 */
#include "game/data/GoalTracker.h"

#include "game/data/GameConfig.h"
#include "game/data/SaveCtr.h"

namespace game {

std::optional<Goal> GoalTracker::Current() {
    const GameConfig* config = GameConfig::FindLoaded();
    if (!config) return std::nullopt;
    return GoalAt(config->goalConfig, goalIndex.value());
}

std::int32_t GoalTracker::Progress(const PartLevels& levels) {
    const std::optional<Goal> goal = Current();
    if (!goal) return 0;
    return goal->kind == GoalKind::Level ? StartProgress(*goal, levels) : goalProgress.value();
}

bool GoalTracker::Finished(const PartLevels& levels) {
    const std::optional<Goal> goal = Current();
    return goal && game::Finished(*goal, Progress(levels));
}

void GoalTracker::Count(const GoalEvent& event) {
    const std::optional<Goal> goal = Current();
    // A level goal's progress is read from the mower's levels, so nothing is stored for it.
    if (!goal || goal->kind == GoalKind::Level) return;
    const std::int32_t before = goalProgress.value();
    const std::int32_t after = Advance(*goal, before, event);
    // Once the target is reached further events change nothing, and no write follows.
    if (after != before) goalProgress.Set(after, true);
}

std::optional<std::int32_t> GoalTracker::Collect(IntProperty& money, const PartLevels& levels) {
    const std::optional<Goal> goal = Current();
    if (!goal || !game::Finished(*goal, Progress(levels))) return std::nullopt;
    // Declared ahead of the writes so that payment, reset and move to the next goal happen during
    // its lifetime. The goal is a copy, so its reward stays readable after the index changes.
    SaveCtr::Step step;
    money.Add(goal->reward, true);
    goalProgress.Set(0, true);
    goalIndex.Add(1, true);
    return goal->reward;
}

void GoalTracker::Restart() {
    goalProgress.Set(0, true);
    goalIndex.Set(0, true);
}

} // namespace game
