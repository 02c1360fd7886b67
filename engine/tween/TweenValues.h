// What each kind of tween does to its target: capturing the start value, putting the target at
// a point of the way, and putting it back at the start. Kept apart from the pool and the clock
// of the tween system so the arithmetic of every kind sits in one place.
#pragma once

#include "engine/core/Random.h"
#include "engine/tween/TweenData.h"

namespace eng {

class Object;

/// Eased progress of `e` at time share `t` in [0, 1]: its curve's value at `t` (which may leave
/// [0, 1]) or its ease's.
float EasedProgress(const TweenData& e, float t);

/// Captures the start value (the From value, or the target's current one) and derives what the
/// kind needs from it: the end rotation, the length of a speed-based tween, the shake path.
/// `object` is the live target, or nullptr for a record without one.
void BeginTween(TweenData& e, Object* object, Random& random);

/// Puts the target at time share `t` in [0, 1] with eased progress `p`. At p = 1 the value is
/// exactly the end value; a jump and a shake end exactly at their end and rest points.
void ApplyTween(TweenData& e, Object* object, float t, float p);

/// Puts the target back at the start value (`start`, which From also sets).
void RestoreTweenStart(const TweenData& e, Object* object);

/// Makes the From value the start value and puts the target there at once.
void ApplyTweenFrom(TweenData& e, Object* object);

} // namespace eng
