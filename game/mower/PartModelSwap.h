// What the part model controllers share: reaching the configuration and the progress store, and
// replaying a mount's change effect once the start-up frames are over.
#pragma once

#include "engine/core/Refs.h"
#include "game/data/GameConfig.h"

namespace game {

class IntProperty;

namespace mower {

/// The mower section of the loaded configuration; throws std::runtime_error when none loads.
GameConfig::MowerConfig& Mower();

/// Deactivates and at once reactivates `effect` (which restarts it), but only once the game
/// manager says the start-up frames are over; nothing without a manager or an effect.
void ReplayEffect(const eng::ObjectRef& effect);

} // namespace mower
} // namespace game
