// A handle to a sequence of the tween system: tweens placed one after another or side by side,
// callbacks and pauses, on one clock of its own. The sequence owns the tweens put into it;
// killing or rewinding any object that one of them animates kills or rewinds the whole sequence.
#pragma once

#include "engine/tween/TweenData.h"
#include "engine/tween/TweenHandle.h"

#include <functional>

namespace eng {

class TweenSystem;

class Sequence {
public:
    /// A handle to no sequence (Append and the like throw, the rest does nothing).
    Sequence() = default;
    /// Made by TweenSystem::CreateSequence.
    Sequence(TweenSystem* system, TweenId id) : _system(system), _id(id) {}

    /// Places `tween` after everything appended so far. The tween must be new (not yet advanced),
    /// not speed-based and not in another sequence; its delay and duration count as set now.
    /// Throws std::invalid_argument naming `tween` otherwise, or `sequence` when this one is over.
    Sequence& Append(const TweenHandle& tween);
    /// Runs `tween` from the start of the previously appended item (same conditions as Append).
    Sequence& Join(const TweenHandle& tween);
    /// Calls `fn` when the sequence reaches the current end (in order with other callbacks at
    /// the same time). An exception it throws is logged and the sequence goes on.
    Sequence& AppendCallback(std::function<void()> fn);
    /// Waits `seconds` after the current end; throws std::invalid_argument naming `seconds`.
    Sequence& AppendInterval(float seconds);

    /// Called once when the sequence and everything in it has finished.
    Sequence& OnComplete(std::function<void()> fn);
    Sequence& SetDelay(float seconds);
    /// With `unscaled` the whole sequence runs on real time (its tweens' own setting is ignored).
    Sequence& SetUpdate(bool unscaled);
    Sequence& SetAutoKill(bool autoKill);

    bool IsActive() const;
    bool IsComplete() const;
    /// Stops the sequence and its tweens where they are.
    void Kill();
    /// Puts every target back at the start values of its tweens and stops the sequence.
    void Rewind();
    /// Seconds from the sequence's start (after its delay) to its current end.
    float Duration() const;

    TweenId id() const { return _id; }

private:
    TweenData* Data() const;

    TweenSystem* _system = nullptr;
    TweenId _id;
};

} // namespace eng
