// Vector, quaternion and matrix types of the engine, and the conventions they follow.
// World space is y up; an unrotated object faces +z and its right is +x. Euler angles are
// degrees, applied z first, then x, then y (roll, pitch, yaw), so a yaw of +90 turns +z into +x.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;
/// An affine matrix without its constant last row: the three axes and the translation.
using Affine = glm::mat4x3;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

/// The identity rotation.
inline Quat IdentityQuat() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

/// Rotation from Euler angles in degrees (z, then x, then y).
Quat QuatFromEuler(const Vec3& degrees);

/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 EulerFromQuat(const Quat& q);

/// `degrees` brought into [0, 360); what rounding leaves within 0.0005 below 360 becomes 0, so a
/// full turn reads as none.
float Wrap360(float degrees);

/// Rotation of `degrees` about `axis` (need not be normalised).
Quat QuatAngleAxis(float degrees, const Vec3& axis);

/// Angle between two rotations in degrees, in [0, 180].
float QuatAngle(const Quat& a, const Quat& b);

/// Rotation that turns +z to `forward`, keeping `up` as close to up as possible.
Quat QuatLookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

/// Moves `from` towards `to` by at most `maxDegrees`, the shorter way.
Quat QuatRotateTowards(const Quat& from, const Quat& to, float maxDegrees);

/// The rotation by `radians` about the unit axis `axis` (glm::angleAxis through the engine's own
/// sine and cosine).
Quat AngleAxisRadians(float radians, const Vec3& axis);

/// Spherical interpolation from `a` to `b` at `t` (0: a, 1: b), the way glm::slerp takes it (not
/// normalised, the shorter way round), through the engine's own sine and arccosine.
Quat Slerp(const Quat& a, const Quat& b, float t);

/// Translation, rotation and scale as one matrix.
Mat4 ComposeTRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

/// `m` as a 4 x 4 matrix, its constant last row put back.
inline Mat4 ToMat4(const Affine& m) {
    return Mat4(Vec4(m[0], 0.0f), Vec4(m[1], 0.0f), Vec4(m[2], 0.0f), Vec4(m[3], 1.0f));
}
/// The affine part of `m` (its last row is dropped).
inline Affine ToAffine(const Mat4& m) {
    return Affine(Vec3(m[0]), Vec3(m[1]), Vec3(m[2]), Vec3(m[3]));
}
inline Vec3 TransformPoint(const Mat4& m, const Vec3& p) {
    return Vec3(m * Vec4(p, 1.0f));
}
inline Vec3 TransformVector(const Mat4& m, const Vec3& v) {
    return Vec3(m * Vec4(v, 0.0f));
}

/// Linear interpolation without clamping.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

/// Rounds to the nearest integer, halves to the even neighbour (in double precision).
double RoundHalfEven(double v);

/// Axis-aligned box in world space.
struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    void Encapsulate(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Aabb& o) {
        min = glm::min(min, o.min);
        max = glm::max(max, o.max);
    }
    /// The box of this box's eight corners transformed by `m`.
    Aabb Transformed(const Mat4& m) const;
};

/// A ray with a normalised direction.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 At(float t) const { return origin + direction * t; }
};

/// RGBA colour with float channels (linear, 0..1 for ordinary colours).
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Vec4 ToVec4() const { return Vec4(r, g, b, a); }
};

} // namespace eng
