/*
 * Changes and stops a single tween through a slot id instead of a pointer. Nothing is cached here:
 * a setting, query or stop looks the record up again through Data(), so once the tween is gone the
 * lookup gives null and the call falls through. The setters write straight into the pooled record
 * and return the handle for chaining, while stopping is passed on to the tween system.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenValues.h"

#include <cmath>
#include <stdexcept>

namespace eng {

TweenData* TweenHandle::Data() const {
    return _system ? _system->Find(_id) : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenData* e = Data()) {
        e->ease = ease;
        e->useCurve = false;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    if (TweenData* e = Data()) {
        e->curve = curve;
        e->useCurve = true;
    }
    return *this;
}

// A float tween keeps its value in x alone, so From(2) stores (2, 0, 0) there and (2, 2, 2) for
// other kinds. A stale handle takes the second branch and is turned away by the overload below.
TweenHandle& TweenHandle::From(float from) {
    TweenData* e = Data();
    return e && e->kind == TweenKind::Float ? From(Vec3(from, 0.0f, 0.0f)) : From(Vec3(from));
}

TweenHandle& TweenHandle::From(const Vec3& from) {
    TweenData* e = Data();
    if (!e) return *this;
    if (e->kind == TweenKind::Delay || e->kind == TweenKind::Sequence)
        throw std::invalid_argument("from: a delayed call has no value to start from");
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(from.z))
        throw std::invalid_argument("from: must be finite");
    Object* object = e->hasTarget ? e->target.Get() : nullptr;
    if (e->hasTarget && !object) return *this; // its object is gone; the tween stops at its next step
    e->from = from;
    e->hasFrom = true;
    ApplyTweenFrom(*e, object);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (TweenData* e = Data()) e->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Checked before the lookup, so a bad value throws even through a stale handle.
    if (!std::isfinite(seconds) || seconds < 0.0f)
        throw std::invalid_argument("delay: must be a finite, non-negative number of seconds");
    if (TweenData* e = Data()) e->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
    if (TweenData* e = Data()) e->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    if (TweenData* e = Data()) e->autoKill = autoKill;
    return *this;
}

TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
    TweenData* e = Data();
    if (!e || e->speedBased == speedBased) return *this;
    if (e->kind != TweenKind::Rotate && e->kind != TweenKind::LocalRotate && e->kind != TweenKind::LocalMove)
        throw std::invalid_argument("speedBased: only rotations and local moves can be speed-based");
    if (!e->parent.IsNull())
        throw std::invalid_argument("speedBased: a tween in a sequence keeps its duration");
    if (e->started) throw std::invalid_argument("speedBased: the tween has already started");
    if (speedBased && !(e->duration > 0.0f)) throw std::invalid_argument("speed: must be positive");
    e->speedBased = speedBased;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(Object& target) {
    if (TweenData* e = Data()) {
        e->target = ObjectRef(&target);
        // Kept apart from the reference, so that a destroyed object can be told from a tween that
        // never had one; only the former stops the tween.
        e->hasTarget = true;
    }
    return *this;
}

bool TweenHandle::IsActive() const {
    return Data() != nullptr;
}

bool TweenHandle::IsComplete() const {
    const TweenData* e = Data();
    return e && e->completed;
}

void TweenHandle::Kill() {
    // KillRecord takes a bare slot index with no generation, so the lookup first makes sure that
    // the slot still belongs to this tween.
    if (Data()) _system->KillRecord(_id.index);
}

void TweenHandle::Rewind() {
    if (Data()) _system->RewindRecord(_id.index);
}

} // namespace eng
