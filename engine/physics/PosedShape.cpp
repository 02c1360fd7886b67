#include "engine/physics/PosedShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace eng {

Vec3 PosedShape::Support(const Vec3& d) const {
    switch (core) {
    case Core::Point:
        return center;
    case Core::Segment:
        return glm::dot(axes[0], d) >= 0.0f ? center + axes[0] : center - axes[0];
    case Core::Parallelepiped: {
        Vec3 p = center;
        for (const Vec3& a : axes)
            p += glm::dot(a, d) >= 0.0f ? a : -a;
        return p;
    }
    }
    return center;
}

Aabb PosedShape::Bounds() const {
    Vec3 half(radius);
    if (core == Core::Segment) {
        half += glm::abs(axes[0]);
    } else if (core == Core::Parallelepiped) {
        half += glm::abs(axes[0]) + glm::abs(axes[1]) + glm::abs(axes[2]);
    }
    return Aabb{center - half, center + half};
}

namespace {

// The shape posed by a world matrix given as its columns: the linear part and the translation.
PosedShape PoseByColumns(const Shape& shape, const Vec3& x, const Vec3& y, const Vec3& z, const Vec3& t) {
    const Mat3 linear(x, y, z);
    // The sums in the order a 4 x 4 matrix times a point takes them, so both overloads agree.
    const auto place = [&](const Vec3& p) { return (x * p.x + y * p.y) + (z * p.z + t); };
    // Boxes take the matrix as it is; only round shapes need the axis scales.
    const auto scale = [&linear] {
        return Vec3(glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2]));
    };
    PosedShape out;
    if (const auto* box = std::get_if<Box>(&shape)) {
        out.core = PosedShape::Core::Parallelepiped;
        out.center = place(box->center);
        for (int i = 0; i < 3; ++i)
            out.axes[i] = linear[i] * (box->size[i] * 0.5f);
    } else if (const auto* sphere = std::get_if<Sphere>(&shape)) {
        out.core = PosedShape::Core::Point;
        out.center = place(sphere->center);
        const Vec3 s = scale();
        out.radius = sphere->radius * std::max({s.x, s.y, s.z});
    } else {
        const auto& capsule = std::get<Capsule>(shape);
        const int axis = std::clamp(capsule.axis, 0, 2);
        const Vec3 s = scale();
        const float along = s[axis];
        const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        out.core = PosedShape::Core::Segment;
        out.center = place(capsule.center);
        out.radius = capsule.radius * across;
        const float half = std::max(0.0f, capsule.height * along * 0.5f - out.radius);
        out.axes[0] = along > 0.0f ? linear[axis] * (half / along) : Vec3(0.0f);
    }
    return out;
}

} // namespace

PosedShape Pose(const Shape& shape, const Mat4& world) {
    return PoseByColumns(shape, Vec3(world[0]), Vec3(world[1]), Vec3(world[2]), Vec3(world[3]));
}

PosedShape Pose(const Shape& shape, const Affine& world) {
    return PoseByColumns(shape, world[0], world[1], world[2], world[3]);
}

namespace {

// Entry distance of a ray into a sphere whose surface is ahead (origin outside), if any.
std::optional<float> RaySphere(const Vec3& center, float radius, const Ray& ray) {
    const Vec3 oc = ray.origin - center;
    const float b = glm::dot(oc, ray.direction);
    const float c = glm::dot(oc, oc) - radius * radius;
    const float h = b * b - c;
    if (h < 0.0f) return std::nullopt;
    const float t = -b - std::sqrt(h);
    if (t < 0.0f) return std::nullopt;
    return t;
}

float PointSegmentDistance2(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length2(p - (a + ab * t));
}

std::optional<float> RayCapsule(const Vec3& pa, const Vec3& pb, float r, const Ray& ray) {
    std::optional<float> best;
    auto keep = [&](std::optional<float> t) {
        if (t && (!best || *t < *best)) best = t;
    };
    keep(RaySphere(pa, r, ray));
    keep(RaySphere(pb, r, ray));
    // The side of the capsule: the infinite cylinder, kept where it lies between the caps.
    const Vec3 ba = pb - pa;
    const Vec3 oa = ray.origin - pa;
    const float baba = glm::dot(ba, ba);
    const float bard = glm::dot(ba, ray.direction);
    const float baoa = glm::dot(ba, oa);
    const float a = baba - bard * bard;
    if (baba > 0.0f && a > 1e-8f * baba) {
        const float b = baba * glm::dot(ray.direction, oa) - baoa * bard;
        const float c = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
        const float h = b * b - a * c;
        if (h >= 0.0f) {
            const float t = (-b - std::sqrt(h)) / a;
            const float y = baoa + t * bard;
            if (t >= 0.0f && y > 0.0f && y < baba) keep(t);
        }
    }
    return best;
}

std::optional<float> RayBox(const PosedShape& box, const Ray& ray) {
    const Mat3 a(box.axes[0], box.axes[1], box.axes[2]);
    const float det = glm::determinant(a);
    if (!(std::fabs(det) > 1e-18f)) return std::nullopt;
    // In the box's own frame the box is [-1, 1]^3; distances along the ray stay world distances
    // because the direction is mapped without normalising it.
    const Mat3 inv = glm::inverse(a);
    const Vec3 o = inv * (ray.origin - box.center);
    const Vec3 d = inv * ray.direction;
    if (std::fabs(o.x) <= 1.0f && std::fabs(o.y) <= 1.0f && std::fabs(o.z) <= 1.0f) return std::nullopt;
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-30f) {
            if (std::fabs(o[i]) > 1.0f) return std::nullopt;
            continue;
        }
        float t0 = (-1.0f - o[i]) / d[i];
        float t1 = (1.0f - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

} // namespace

std::optional<float> RaycastShape(const PosedShape& shape, const Ray& ray, float maxDistance) {
    std::optional<float> t;
    switch (shape.core) {
    case PosedShape::Core::Point:
        if (glm::length2(ray.origin - shape.center) <= shape.radius * shape.radius) return std::nullopt;
        t = RaySphere(shape.center, shape.radius, ray);
        break;
    case PosedShape::Core::Segment: {
        const Vec3 a = shape.center - shape.axes[0];
        const Vec3 b = shape.center + shape.axes[0];
        if (PointSegmentDistance2(ray.origin, a, b) <= shape.radius * shape.radius) return std::nullopt;
        t = RayCapsule(a, b, shape.radius, ray);
        break;
    }
    case PosedShape::Core::Parallelepiped:
        t = RayBox(shape, ray);
        break;
    }
    if (t && *t <= maxDistance) return t;
    return std::nullopt;
}

bool IsFinite(const Mat4& m) {
    // An entry is infinite or NaN exactly when all its exponent bits are set; the entries are
    // looked at independently, without a branch each.
    constexpr uint32_t kExponent = 0x7F800000u;
    uint32_t bits[16];
    std::memcpy(bits, &m[0][0], sizeof bits);
    uint32_t bad = 0;
    for (uint32_t b : bits)
        bad |= static_cast<uint32_t>((b & kExponent) == kExponent);
    return bad == 0;
}

} // namespace eng
