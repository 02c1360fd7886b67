// What the workshop's behaviours reach at run time: the tween system of the current runtime and
// the game configuration, or an exception naming what is missing (the engine's failure boundary
// logs it and play goes on).
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/tween/TweenSystem.h"
#include "game/data/GameConfig.h"

namespace game::workshop {

/// The current runtime's tween system; throws std::runtime_error when there is none.
eng::TweenSystem& Tweens();

/// The configuration; throws std::runtime_error when it cannot be loaded.
GameConfig& Config();

/// Shapes `tween` by `curve`; a curve without keys would hold the tween at its start, so the
/// standard out-back easing stands in for it.
void EaseByCurveOrOutBack(eng::TweenHandle& tween, const eng::AnimationCurve& curve);

/// The flat-art template of `partType` at `lv`, or nullptr (a missing type is logged by the
/// configuration). Throws std::out_of_range naming `lv` past the configured levels.
eng::Object* FlatArtTemplate(PartType partType, std::int32_t lv);

} // namespace game::workshop
