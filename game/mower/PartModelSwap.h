// What the part model controllers share: replaying a mount's change effect once the start-up
// frames are over.
#pragma once

#include "engine/core/Refs.h"

namespace game::mower {

/// Deactivates and at once reactivates `effect` (which restarts it), but only once the game
/// manager says the start-up frames are over; nothing without a manager or an effect.
void ReplayEffect(const eng::ObjectRef& effect);

} // namespace game::mower
