// The record of one running tween, sequence or delayed call, as the tween system keeps it in its
// pool. Game code never touches it: it holds a TweenHandle or a Sequence, which look the record
// up by index and generation, so a handle of a finished tween is harmless.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Easing.h"
#include "engine/core/Refs.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

/// Identifies a pool record: its slot and the slot's generation when it was handed out.
struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; ///< 0 means "no tween"

    bool IsNull() const { return generation == 0; }
    bool operator==(const TweenId&) const = default;
};

/// What a record animates.
enum class TweenKind : std::uint8_t {
    Scale,         ///< local scale
    LocalMove,     ///< local position
    Rotate,        ///< world rotation, the shorter way
    LocalRotate,   ///< local rotation, the shorter way
    LocalJump,     ///< local position along a line with parabolic hops on top
    ShakePosition, ///< local position around its rest point
    Float,         ///< a value reached through a getter and a setter
    Delay,         ///< nothing: waits, then completes (delayed calls, sequence callbacks)
    Sequence,      ///< drives the records listed in `items`
};

/// One entry of a sequence: a record placed at a time of the sequence's own clock.
struct SequenceItem {
    TweenId id;
    float start = 0.0f; ///< seconds from the sequence's start (after its delay)
    bool done = false;
};

/// A pool slot's lifecycle: free for reuse, live, or killed and waiting to be freed.
enum class SlotState : std::uint8_t { Free, Live, Dead };

struct TweenData {
    // Fields read by every step come first, so a step of a plain tween touches little memory.
    std::uint32_t generation = 1;
    SlotState state = SlotState::Free;
    TweenKind kind = TweenKind::Delay;
    bool hasTarget = false; ///< a record with a target stops silently once it is destroyed
    bool unscaled = false;  ///< advances by real time rather than game time
    bool autoKill = true;   ///< removed when complete (otherwise it stays, at its end value)
    bool speedBased = false;
    bool started = false;   ///< past its delay; the start value is captured
    bool completed = false; ///< reached its end; OnComplete has run
    bool hasFrom = false;
    bool snapping = false; ///< positions are rounded to whole units
    bool useCurve = false;
    Ease ease = Ease::OutQuad;
    TweenId parent; ///< the sequence that owns this record (null for records that run on their own)
    ObjectRef target;
    double elapsed = 0.0;  ///< seconds since it was first advanced, delay included (double: long runs)
    float duration = 0.0f; ///< seconds; degrees per second for a speed-based rotation until it starts
    float delay = 0.0f;    ///< seconds before it starts
    Vec3 start{0.0f};      ///< the value captured when it started
    Vec3 to{0.0f};         ///< the end value (Euler degrees for rotations)

    // ---- Values of particular kinds ----
    Vec3 from{0.0f}; ///< the start value set with From (Euler degrees for rotations)
    Quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float jumpHeight = 0.0f;
    int numJumps = 1;
    Vec3 strength{0.0f}; ///< shake amplitude per axis
    int vibrato = 10;    ///< shake turns per second
    float randomness = 90.0f;
    bool fadeOut = true;
    std::vector<Vec3> shakePoints; ///< offsets visited at equal steps, the last one zero
    std::function<float()> getter;
    std::function<void(float)> setter;
    AnimationCurve curve;

    // ---- Callbacks ----
    std::function<void()> onComplete;

    // ---- Sequences ----
    std::vector<SequenceItem> items;
    float cursor = 0.0f;    ///< end of the last appended item (the sequence's length)
    float lastStart = 0.0f; ///< start of the last appended item, where a join goes
};

} // namespace eng
