// What the part model controllers share: swapping the model on a mount for the one of a level,
// and replaying a mount's change effect once the start-up frames are over.
#pragma once

#include "engine/core/Refs.h"
#include "engine/math/Math.h"
#include "game/data/GameConfig.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace eng {
class Object;
class Transform;
} // namespace eng

namespace game::mower {

/// Where a part's model sits on its mount: at the mount's origin, turned by `localRotation`.
struct PartModelPose {
    eng::Quat localRotation = eng::IdentityQuat();
    /// When set, the model measures this much in the world whatever the mount's own scale;
    /// otherwise it keeps the template's own local scale.
    std::optional<float> worldScale;
};

/// Swaps the model on `mount` for the one `models` holds at `lv`: the mount's children go at the
/// end of the frame; then, when the level has a model, a copy is posed by `pose` (asked only
/// then; the default pose when there is no `pose`) before it goes live, so nothing of it ever
/// shows at the template's own pose or sweeps the lawn on its way to the mount. Returns the live
/// copy, or nullptr when the level has no model. Throws std::out_of_range naming `lv` past the
/// list.
eng::Object* SwapPartModel(eng::Transform& mount, const GameConfig::ListData& models, std::int32_t lv,
                           const std::function<PartModelPose()>& pose = nullptr);

/// Deactivates and at once reactivates `effect` (which restarts it), but only once the game
/// manager says the start-up frames are over; nothing without a manager or an effect.
void ReplayEffect(const eng::ObjectRef& effect);

} // namespace game::mower
