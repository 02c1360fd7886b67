/*
 * Moves a tween's target by computing each value from ends stored in the record. BeginTween fixes
 * those ends once; for each step EasedProgress turns a time share into progress, and ApplyTween
 * blends the stored ends and writes the result. No step reads the target's present value, so
 * errors do not build up from one step to the next. RestoreTweenStart writes the stored start
 * back, so BeginTween or ApplyTweenFrom has to fill it first. Delay and Sequence write nothing to
 * a target.
 */
#include "engine/tween/TweenValues.h"

#include "engine/core/Object.h"
#include "engine/math/PortableMath.h"
#include "engine/tween/ShakePath.h"

#include <cmath>

namespace eng {

namespace {

// This form gives exactly `a` at p = 0 and exactly `b` at p = 1, which a + (b − a)·p does not.
Vec3 Mix(const Vec3& a, const Vec3& b, float p) {
    return a * (1.0f - p) + b * p;
}
float Mix(float a, float b, float p) {
    return a * (1.0f - p) + b * p;
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Vec3 Snap(const Vec3& v) {
    return Vec3(std::round(v.x), std::round(v.y), std::round(v.z));
}

// Spherical interpolation the shorter way round; p outside [0, 1] runs on past the ends, which
// an overshooting ease needs.
Quat ShortSlerp(const Quat& a, const Quat& b, float p) {
    // The blend below could give b rounded or negated; this returns it untouched.
    if (p == 1.0f) return b;
    Quat to = b;
    float d = glm::dot(a, to);
    // q and -q are the same rotation, so a negative dot product means the other sign of b lies
    // nearer.
    if (d < 0.0f) {
        to = -to;
        d = -d;
    }
    // Nearly equal rotations would divide by a sine close to zero, so they are blended linearly
    // and normalized.
    if (d > 0.9995f)
        return glm::normalize(Quat(a.w + (to.w - a.w) * p, a.x + (to.x - a.x) * p, a.y + (to.y - a.y) * p,
                                   a.z + (to.z - a.z) * p));
    const float theta = Acos(d);
    const float s = Sin(theta);
    // With theta = 60° and p = 0.5 both weights are about 0.577; at p = 1.5 they are about -0.577
    // and 1.155, which carries the turn past b.
    const float wa = Sin((1.0f - p) * theta) / s;
    const float wb = Sin(p * theta) / s;
    return glm::normalize(
        Quat(a.w * wa + to.w * wb, a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb));
}

Vec3 CurrentVector(const TweenData& e, Object& object) {
    return e.kind == TweenKind::Scale ? object.transform().localScale() : object.transform().localPosition();
}

} // namespace

float EasedProgress(const TweenData& e, float t) {
    return e.useCurve ? e.curve.Evaluate(t) : Evaluate(e.ease, t);
}

void BeginTween(TweenData& e, Object* object, Random& random) {
    switch (e.kind) {
    case TweenKind::Scale:
    case TweenKind::LocalMove:
    case TweenKind::LocalJump:
    case TweenKind::ShakePosition:
        // The target is read only when there is no From value.
        e.start = e.hasFrom ? e.from : CurrentVector(e, *object);
        break;
    case TweenKind::Rotate:
    case TweenKind::LocalRotate:
        e.startRotation = e.hasFrom                     ? QuatFromEuler(e.from)
                          : e.kind == TweenKind::Rotate ? object->transform().rotation()
                                                        : object->transform().localRotation();
        e.endRotation = QuatFromEuler(e.to);
        break;
    case TweenKind::Float:
        // A Float tween keeps its single number in the x component.
        e.start.x = e.hasFrom ? e.from.x : e.getter();
        break;
    case TweenKind::Delay:
    case TweenKind::Sequence:
        break;
    }
    // This has to follow the switch, which sets the ends measured here. A move of 10 units at
    // speed 5 gets a duration of 2, and the speed is overwritten.
    if (e.speedBased) {
        // Until now `duration` held the speed (degrees or units per second).
        const float amount = e.kind == TweenKind::LocalMove ? glm::length(e.to - e.start)
                                                            : QuatAngle(e.startRotation, e.endRotation);
        e.duration = amount / e.duration;
    }
    // The path holds offsets from the start value, which stays the rest point.
    if (e.kind == TweenKind::ShakePosition)
        BuildShakePath(e.shakePoints, e.duration, e.strength, e.vibrato, e.randomness, e.fadeOut, random);
}

void ApplyTween(TweenData& e, Object* object, float t, float p) {
    switch (e.kind) {
    case TweenKind::Scale:
        object->transform().SetLocalScale(Mix(e.start, e.to, p));
        break;
    case TweenKind::LocalMove: {
        const Vec3 v = Mix(e.start, e.to, p);
        object->transform().SetLocalPosition(e.snapping ? Snap(v) : v);
        break;
    }
    case TweenKind::Rotate:
        object->transform().SetRotation(ShortSlerp(e.startRotation, e.endRotation, p));
        break;
    case TweenKind::LocalRotate:
        object->transform().SetLocalRotation(ShortSlerp(e.startRotation, e.endRotation, p));
        break;
    case TweenKind::LocalJump: {
        // The ease moves the point along the straight line; the hops follow plain time, so each
        // hop is a parabola of its own share of the duration and lands at t = 1 exactly.
        Vec3 v = Mix(e.start, e.to, p);
        if (t < 1.0f) {
            // With two jumps, t = 0.25 gives s = 0.5 and the full jumpHeight, while t = 0.5 gives
            // s = 0, back on the line.
            const float hops = t * static_cast<float>(e.numJumps);
            const float s = hops - std::floor(hops);
            v.y += e.jumpHeight * 4.0f * s * (1.0f - s);
        }
        object->transform().SetLocalPosition(e.snapping ? Snap(v) : v);
        break;
    }
    case TweenKind::ShakePosition: {
        // At the end the path is not sampled, so no leftover offset remains.
        const Vec3 v = t >= 1.0f ? e.start : e.start + SampleShakePath(e.shakePoints, p);
        object->transform().SetLocalPosition(e.snapping ? Snap(v) : v);
        break;
    }
    case TweenKind::Float:
        e.setter(Mix(e.start.x, e.to.x, p));
        break;
    case TweenKind::Delay:
    case TweenKind::Sequence:
        break;
    }
}

void RestoreTweenStart(const TweenData& e, Object* object) {
    switch (e.kind) {
    case TweenKind::Scale:
        object->transform().SetLocalScale(e.start);
        break;
    case TweenKind::LocalMove:
    case TweenKind::LocalJump:
    case TweenKind::ShakePosition:
        object->transform().SetLocalPosition(e.start);
        break;
    case TweenKind::Rotate:
        object->transform().SetRotation(e.startRotation);
        break;
    case TweenKind::LocalRotate:
        object->transform().SetLocalRotation(e.startRotation);
        break;
    case TweenKind::Float:
        e.setter(e.start.x);
        break;
    case TweenKind::Delay:
    case TweenKind::Sequence:
        break;
    }
}

void ApplyTweenFrom(TweenData& e, Object* object) {
    e.start = e.from;
    // RestoreTweenStart reads startRotation for these kinds, not the Euler angles in start.
    if (e.kind == TweenKind::Rotate || e.kind == TweenKind::LocalRotate)
        e.startRotation = QuatFromEuler(e.from);
    RestoreTweenStart(e, object);
}

} // namespace eng
