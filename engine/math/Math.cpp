/*
 * Converts between Euler angles, quaternions and matrices, and does the interpolation and box
 * arithmetic around them. Angles go through the engine's own sine, cosine and their inverses.
 * QuatFromEuler and EulerFromQuat rely on the same order of axes, so one cannot change without the
 * other.
 */
#include "engine/math/Math.h"

#include "engine/math/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

Quat QuatFromEuler(const Vec3& degrees) {
    const Quat qx = AngleAxisRadians(degrees.x * kDegToRad, Vec3(1, 0, 0));
    const Quat qy = AngleAxisRadians(degrees.y * kDegToRad, Vec3(0, 1, 0));
    const Quat qz = AngleAxisRadians(degrees.z * kDegToRad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // -0.0001 becomes 359.9999 above and 0 here; a far smaller negative would round to 360 itself,
    // outside the range.
    if (d >= 359.9995f) d = 0.0f;
    return d;
}

Vec3 EulerFromQuat(const Quat& qIn) {
    // Inverse of R = Ry * Rx * Rz: read the angles off the rotation matrix.
    const Mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::fabs(sinX) < 0.99999f) {
        x = Asin(std::clamp(sinX, -1.0f, 1.0f));
        y = Atan2(m[2][0], m[2][2]);
        z = Atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        x = sinX > 0 ? kPi / 2 : -kPi / 2;
        // Only yaw minus roll (their sum at pitch -90) is left in the matrix: pitch 90, yaw 50,
        // roll 20 read back as 90, 30, 0.
        y = Atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vec3(Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg));
}

Quat QuatAngleAxis(float degrees, const Vec3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-12f) return IdentityQuat();
    return AngleAxisRadians(degrees * kDegToRad, axis / len);
}

float QuatAngle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value; rounding can push the dot product
    // past 1, outside the arccosine's domain.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * Acos(d) * kRadToDeg;
}

Quat QuatLookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length2(forward) < 1e-12f) return IdentityQuat();
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // `up` runs along `forward` here, so the cross product gives no right axis; +z stands in for
    // it, and +x becomes the right axis if that is parallel too.
    if (glm::length2(r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length2(r) < 1e-12f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    Mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat QuatRotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = QuatAngle(from, to);
    if (angle <= 1e-6f) return to;
    // With 90 degrees to go and at most 30 allowed, t is 1/3; the test above keeps the divisor
    // from being zero.
    const float t = std::min(1.0f, maxDegrees / angle);
    Quat target = to;
    if (glm::dot(from, to) < 0.0f) target = -to; // the shorter way
    return glm::normalize(Slerp(from, target, t));
}

Quat AngleAxisRadians(float radians, const Vec3& axis) {
    const float half = radians * 0.5f;
    return Quat(Cos(half), axis * Sin(half));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    Quat z = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        z = -b;
        cosTheta = -cosTheta;
    }
    // Nearly the same rotation: the sine below would be about zero, blend linearly.
    if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon())
        return Quat(Lerp(a.w, z.w, t), Lerp(a.x, z.x, t), Lerp(a.y, z.y, t), Lerp(a.z, z.z, t));
    const float angle = Acos(cosTheta);
    return (Sin((1.0f - t) * angle) * a + Sin(t * angle) * z) / Sin(angle);
}

Mat4 ComposeTRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

double RoundHalfEven(double v) {
    // nearbyint follows the current rounding mode, whose default sends halves to even: 2.5 gives
    // 2, 3.5 gives 4.
    return std::nearbyint(v);
}

Aabb Aabb::Transformed(const Mat4& m) const {
    // Arvo's method: the box of a transformed box from the matrix columns.
    const Vec3 c = TransformPoint(m, Center());
    const Vec3 e = Size() * 0.5f;
    const Mat3 a = Mat3(m);
    // The absolute columns give the reach along each axis: half sizes (2, 1, 1) turned 90 degrees
    // about z become (1, 2, 1).
    const Vec3 r = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
    return Aabb{c - r, c + r};
}

} // namespace eng
