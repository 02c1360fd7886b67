/*
 * Turns a place in the goal list into a concrete goal and moves its progress on, without keeping
 * any state. A goal comes from the configuration, its progress begins at a start value, events
 * push that value up to the target, and reaching the target finishes it. Progress is capped at the
 * target throughout, which the level branch of the advance step depends on.
 */
#include "game/data/GoalRules.h"

#include "game/data/EnumTraits.h"
#include "game/foundation/ShortAmount.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// Works in double and compares with the 32-bit limit before the cast, because converting a larger
// double would be undefined. A value of 5 with growth 2 over 3 rounds gives 40.
std::int32_t Grown(std::int32_t value, float growth, std::int32_t rounds) {
    const double grown =
        std::round(static_cast<double>(value) * std::pow(static_cast<double>(growth), rounds));
    return grown >= static_cast<double>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(grown);
}

bool PartMatches(const Goal& goal, const GoalEvent& event) {
    return goal.partType == PartType::None || goal.partType == event.partType;
}

} // namespace

// Past the end, the distance beyond the list is split into a round and a place within the
// repeating part. With 5 goals, repeatFrom 2 and index 9, span is 3 and past is 4, so round is 2
// and entry 3 is used; growth 2 multiplies it by 4 and the id ends in "-3".
std::optional<Goal> GoalAt(const GoalConfig& config, std::int32_t index) {
    const auto count = static_cast<std::int32_t>(config.goals.size());
    if (count == 0 || index < 0) return std::nullopt;
    auto of = [](const GoalData& d) { return Goal{d.id, d.kind, d.partType, d.target, d.reward}; };
    if (index < count) return of(config.goals[static_cast<size_t>(index)]);
    // The clamp keeps span at 1 or more, so the division below cannot be by zero.
    const std::int32_t from = std::clamp(config.repeatFrom, 0, count - 1);
    const std::int32_t span = count - from;
    const std::int32_t past = index - count;
    const std::int32_t round = past / span + 1;
    Goal goal = of(config.goals[static_cast<size_t>(from + past % span)]);
    goal.target = std::max(1, Grown(goal.target, config.repeatGrowth, round));
    goal.reward = Grown(goal.reward, config.repeatGrowth, round);
    goal.id += "-" + std::to_string(round + 1);
    return goal;
}

std::int32_t StartProgress(const Goal& goal, const PartLevels& levels) {
    if (goal.kind != GoalKind::Level) return 0;
    const auto i = static_cast<size_t>(goal.partType);
    return i < levels.size() ? std::min(levels[i], goal.target) : 0;
}

std::int32_t Advance(const Goal& goal, std::int32_t progress, const GoalEvent& event) {
    if (goal.kind == GoalKind::Level) {
        if (event.kind != GoalKind::Upgrade || event.partType != goal.partType) return progress;
        // Progress never drops and stops at the target: from 2 with target 3, an upgrade to level
        // 4 gives 3 and one to level 1 leaves 2. The clamp needs progress to be no greater than
        // the target.
        return std::clamp(event.amount, progress, goal.target);
    }
    if (event.kind != goal.kind || event.amount <= 0) return progress;
    if ((goal.kind == GoalKind::Merge || goal.kind == GoalKind::Upgrade) && !PartMatches(goal, event))
        return progress;
    // For merges and upgrades the amount is a level, so each such event counts once.
    const std::int64_t step = goal.kind == GoalKind::Earn ? event.amount : 1;
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{progress} + step, goal.target));
}

bool Finished(const Goal& goal, std::int32_t progress) {
    return progress >= goal.target;
}

GoalWords GoalWordsOf(const Goal& goal) {
    // Rounded up: the words never ask for less than the goal needs.
    const std::string n = ShortAmount(goal.target, Rounding::Up);
    const std::string count = goal.target == 1 ? "one" : "many";
    const std::string part(EnumName(goal.partType));
    switch (goal.kind) {
    case GoalKind::Buy:
        return {"goal.buy." + count, n};
    case GoalKind::Merge:
        return {"goal.merge." + count + "." + part, n};
    case GoalKind::Earn:
        return {"goal.earn", n};
    case GoalKind::Upgrade:
        return {"goal.upgrade." + count + "." + part, n};
    case GoalKind::Level:
        return {"goal.level." + part, n};
    }
    return {"goal.buy.many", n};
}

} // namespace game
