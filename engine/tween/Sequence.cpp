/*
 * Edits a sequence record that lives in the tween system's pool, looking it up again by id instead
 * of keeping a pointer. Calls that add items throw when the handle is empty or the sequence is
 * over, while the setters, Kill and Rewind quietly do nothing. The record's cursor marks the
 * current end, so it serves both as the place for the next append and as the duration.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenSystem.h"

#include <cmath>
#include <stdexcept>

namespace eng {

TweenData* Sequence::Data() const {
    return _system ? _system->Find(_id) : nullptr;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (!_system) throw std::invalid_argument("sequence: is empty");
    _system->AddToSequence(_id, tween, false);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (!_system) throw std::invalid_argument("sequence: is empty");
    _system->AddToSequence(_id, tween, true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // Checked before Allocate, so a finished sequence does not leave an ownerless call in the
    // pool.
    if (!Data()) throw std::invalid_argument("sequence: has already finished");
    // A callback is a zero-length delayed call owned by the sequence.
    const TweenId call = _system->Allocate(TweenKind::Delay, false);
    TweenData& c = _system->At(call.index);
    c.onComplete = std::move(fn);
    c.ease = Ease::Linear;
    _system->AddToSequence(_id, TweenHandle(_system, call), false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f)
        throw std::invalid_argument("seconds: must be a finite, non-negative number of seconds");
    TweenData* s = Data();
    // With auto-kill off a completed record stays in the pool, so finding it is not enough.
    if (!s || s->completed) throw std::invalid_argument("sequence: has already finished");
    // Moves the end but not lastStart: after a first tween of 2 seconds and an interval of 1,
    // Append starts at 3 while Join still starts at 0.
    s->cursor += seconds;
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> fn) {
    if (TweenData* s = Data()) s->onComplete = std::move(fn);
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f)
        throw std::invalid_argument("delay: must be a finite, non-negative number of seconds");
    // Kept apart from the cursor, so Duration does not include it.
    if (TweenData* s = Data()) s->delay = seconds;
    return *this;
}

Sequence& Sequence::SetUpdate(bool unscaled) {
    if (TweenData* s = Data()) s->unscaled = unscaled;
    return *this;
}

Sequence& Sequence::SetAutoKill(bool autoKill) {
    if (TweenData* s = Data()) s->autoKill = autoKill;
    return *this;
}

bool Sequence::IsActive() const {
    return Data() != nullptr;
}

bool Sequence::IsComplete() const {
    const TweenData* s = Data();
    return s && s->completed;
}

void Sequence::Kill() {
    if (Data()) _system->KillRecord(_id.index);
}

void Sequence::Rewind() {
    if (Data()) _system->RewindRecord(_id.index);
}

float Sequence::Duration() const {
    const TweenData* s = Data();
    return s ? s->cursor : 0.0f;
}

} // namespace eng
