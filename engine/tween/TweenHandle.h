// A handle to one tween or delayed call of the tween system: the chainable settings made right
// after creating it, and stopping it. A handle never owns its tween; once the tween is finished,
// killed or rewound the handle goes stale and its calls do nothing.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Easing.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenData.h"

#include <functional>

namespace eng {

class Object;
class TweenSystem;

class TweenHandle {
public:
    /// A handle to nothing (every call does nothing).
    TweenHandle() = default;
    /// Made by the tween system's factory functions.
    TweenHandle(TweenSystem* system, TweenId id) : _system(system), _id(id) {}

    /// Shapes the progress with a standard ease (the default is OutQuad; shakes default to Linear).
    TweenHandle& SetEase(Ease ease);
    /// Shapes the progress with a curve evaluated at the time share in [0, 1]; its value is the
    /// progress, so it may overshoot past 1 or come back to 0 (the tween then ends at its start).
    TweenHandle& SetEase(const AnimationCurve& curve);
    /// Sets the start value and puts the target there at once; the tween then runs from it.
    /// For vector tweens a float means the same value on all three axes; for rotations the
    /// vector is Euler angles in degrees. Throws std::invalid_argument naming `from` for a
    /// delayed call, which has no value.
    TweenHandle& From(float from);
    TweenHandle& From(const Vec3& from);
    /// Called once when the tween reaches its end (not when it is killed, rewound or its target
    /// is destroyed). An exception it throws is logged and the tweens go on.
    TweenHandle& OnComplete(std::function<void()> fn);
    /// Seconds to wait before starting; the start value is captured when the wait is over.
    /// Throws std::invalid_argument naming `delay` for a negative or non-finite value.
    TweenHandle& SetDelay(float seconds);
    /// With `unscaled` the tween runs on real time and ignores the time scale.
    TweenHandle& SetUpdate(bool unscaled);
    /// With false the tween stays after its end, at its end value, until killed or rewound.
    TweenHandle& SetAutoKill(bool autoKill);
    /// Turns the duration given at creation into a speed: degrees per second for rotations,
    /// units per second for local moves. The length follows when the tween starts (a rotation
    /// takes the shorter way). Throws std::invalid_argument naming `speedBased` for other kinds
    /// or a tween inside a sequence, and naming `speed` when the given value is not positive.
    TweenHandle& SetSpeedBased(bool speedBased = true);
    /// Ties a float tween or a delayed call to an object: it stops silently when the object is
    /// destroyed, and Kill / Rewind of the object reach it.
    TweenHandle& SetTarget(Object& target);

    /// Still running (or kept after its end with SetAutoKill(false)).
    bool IsActive() const;
    /// Reached its end (only observable with SetAutoKill(false) or inside a sequence).
    bool IsComplete() const;
    /// Stops the tween where it is, without its completion callback.
    void Kill();
    /// Puts the target back at the start value and stops the tween, without its callback.
    void Rewind();

    TweenId id() const { return _id; }
    TweenSystem* system() const { return _system; }

private:
    TweenData* Data() const;

    TweenSystem* _system = nullptr;
    TweenId _id;
};

} // namespace eng
