// The tween system: a runtime service that owns every running tween, sequence and delayed call
// and advances them once per frame in the frame's tween stage, on game time or on real time.
// Records live in one pooled vector and are reached through generation-checked handles.
#pragma once

#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenData.h"
#include "engine/tween/TweenHandle.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Object;
class Runtime;

/// Timing rules:
/// - A tween made outside the tween stage first advances in the next tween stage, by that
///   frame's whole time (so one made in a behaviour's Update moves in the same frame). One made
///   during the tween stage itself (in a completion callback, a sequence callback or a delayed
///   call) first advances in the next frame: nothing runs twice in one pass.
/// - Tweens run in the order they were made, so of two tweens of one value the newer writes last.
/// - The start value is captured when a tween starts (after its delay), unless From set it.
/// - Without SetEase the progress is OutQuad, except shakes, whose turns keep plain time.
class TweenSystem {
public:
    TweenSystem() = default;
    /// Takes itself out of the runtime it was installed in; destroy it before that runtime.
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// Registers the system as `runtime`'s TweenSystem service and runs Update in its tween stage.
    void Install(Runtime& runtime);
    /// Advances every record by `deltaTime` (scaled seconds) or `unscaledDeltaTime` (real seconds).
    void Update(float deltaTime, float unscaledDeltaTime);

    // ---- Tweens (durations in seconds; a negative or non-finite one is std::invalid_argument) ----
    /// Uniform local scale to `to` on all three axes.
    TweenHandle Scale(Object& target, float to, float duration);
    /// Local scale to `to`, per axis.
    TweenHandle Scale(Object& target, const Vec3& to, float duration);
    /// Local position to `to`; with `snapping` every value is rounded to whole units.
    TweenHandle LocalMove(Object& target, const Vec3& to, float duration, bool snapping = false);
    /// World rotation to the Euler angles `eulerDegrees`, the shorter way.
    TweenHandle Rotate(Object& target, const Vec3& eulerDegrees, float duration);
    /// Local rotation to the Euler angles `eulerDegrees`, the shorter way.
    TweenHandle LocalRotate(Object& target, const Vec3& eulerDegrees, float duration);
    /// Local position to `end` along a straight line with `numJumps` parabolic hops of `height`
    /// on top (along local y); ends exactly at `end`. Throws std::invalid_argument naming
    /// `numJumps` when it is below 1.
    TweenHandle LocalJump(Object& target, const Vec3& end, float height, int numJumps, float duration,
                          bool snapping = false);
    /// Shakes the local position around its start with `strength` per axis, turning `vibrato`
    /// times per second, each turn up to `randomness` degrees off the way back (see
    /// BuildShakePath); with `fadeOut` the swings shrink. Ends exactly at the start position.
    /// Directions come from the runtime's seeded random numbers. Throws std::invalid_argument
    /// naming `vibrato` when it is below 1.
    TweenHandle ShakePosition(Object& target, float duration, const Vec3& strength, int vibrato = 10,
                              float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    /// A float reached through `getter` and `setter` (such as a vignette's intensity) to `to`.
    /// Throws std::invalid_argument naming `getter` or `setter` when one is empty.
    TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to,
                   float duration);

    /// Calls `fn` after `seconds`, of real time by default (the time scale, even 0, does not hold
    /// it up). Throws std::invalid_argument naming `seconds` for a negative or non-finite value.
    TweenHandle DelayedCall(float seconds, std::function<void()> fn, bool unscaled = true);

    /// A new, empty sequence (it completes at once if nothing is appended before it runs).
    Sequence CreateSequence();

    // ---- Stopping by target ----
    /// Stops every tween, sequence and delayed call that animates `target`, where it is and
    /// without completion callbacks. Returns how many were stopped.
    int Kill(const Object& target);
    /// Puts `target` (and every other object the stopped sequences animate) back at the start
    /// values and stops them, like Kill. Newer tweens are undone first, so the oldest start wins.
    int Rewind(const Object& target);
    /// Stops everything.
    void KillAll();

    /// Tweens, sequences and delayed calls running on their own (not counting those in sequences).
    std::size_t ActiveCount() const;
    /// Records the pool holds, free ones included (it only grows).
    std::size_t PoolSize() const { return _size; }

private:
    friend class TweenHandle;
    friend class Sequence;

    TweenData* Find(TweenId id);
    const TweenData* Find(TweenId id) const;
    TweenId Allocate(TweenKind kind, bool ownRecord);
    TweenHandle MakeTransformTween(TweenKind kind, Object& target, const Vec3& to, float duration);
    void KillRecord(std::uint32_t index);
    void FreeRecord(std::uint32_t index);
    void Compact();
    void Advance(std::uint32_t index, double elapsed);
    void AdvanceSequence(std::uint32_t index, double elapsed);
    void Complete(std::uint32_t index);
    void RewindRecord(std::uint32_t index);
    void RestoreStart(std::uint32_t index);
    bool Animates(const TweenData& e, const ObjectRef& target) const;
    void AddToSequence(TweenId sequence, const TweenHandle& tween, bool join);
    Random& random();

    // Fixed-size chunks, so a record never moves: a callback may make new tweens while the
    // record that called it is still in use. Slots are freed only at the end of a pass.
    static constexpr std::size_t kChunk = 256;
    TweenData& At(std::uint32_t index) { return _chunks[index / kChunk][index % kChunk]; }
    const TweenData& At(std::uint32_t index) const { return _chunks[index / kChunk][index % kChunk]; }

    std::vector<std::unique_ptr<TweenData[]>> _chunks;
    std::size_t _size = 0;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _active; ///< records running on their own, in creation order
    Runtime* _runtime = nullptr;
    Random _ownRandom; ///< used only when no runtime is around
    bool _updating = false;
    bool _needsCompact = false; ///< a record died or joined a sequence since the last compaction
};

} // namespace eng
