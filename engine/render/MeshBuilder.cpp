#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {
namespace {

constexpr std::int32_t kDefaultRoundSegments = 16;

struct Builder {
    MeshData data;
    Vec3 size;
    Vec3 inverseSize; // for normals: a stretch by S turns normals by S⁻¹
    Vec3 center;

    std::uint32_t Vertex(const Vec3& unitPos, const Vec3& unitNormal, const Vec2& uv) {
        data.positions.push_back(unitPos * size + center);
        const Vec3 n = unitNormal * inverseSize;
        const float len = glm::length(n);
        data.normals.push_back(len > 1e-12f ? n / len : unitNormal);
        data.uvs.push_back(uv);
        return static_cast<std::uint32_t>(data.positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        data.indices.insert(data.indices.end(), {a, b, c});
    }
};

// One ring of a shape of revolution: at polar angle `theta` (0 top, π bottom), unit radius
// `radius`, height `y`; `pole` rings collapse to a point.
struct Ring {
    float y;
    float radius;
    bool pole;
};

// Connects rings of (segments + 1) vertices each, top ring first. Normals come from `normalOf`.
template <typename NormalOf>
void Rings(Builder& b, const std::vector<Ring>& rings, int segments, NormalOf normalOf) {
    const std::uint32_t first = static_cast<std::uint32_t>(b.data.positions.size());
    const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (size_t r = 0; r < rings.size(); ++r) {
        const float v =
            rings.size() > 1 ? static_cast<float>(r) / static_cast<float>(rings.size() - 1) : 0.0f;
        for (int j = 0; j <= segments; ++j) {
            // At a pole the point is shared, but each column gets its own vertex so the uv seam and
            // the normal (for a cone tip: the side's mid-direction) stay per triangle.
            const float u = static_cast<float>(j) / static_cast<float>(segments);
            const float phi = 2.0f * kPi * (rings[r].pole ? u + 0.5f / static_cast<float>(segments) : u);
            const Vec3 dir(std::cos(phi), 0.0f, std::sin(phi));
            const Vec3 p(dir.x * rings[r].radius, rings[r].y, dir.z * rings[r].radius);
            b.Vertex(p, normalOf(r, dir), Vec2(u, 1.0f - v));
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            const std::uint32_t a0 = first + static_cast<std::uint32_t>(r) * stride + j, a1 = a0 + 1;
            const std::uint32_t b0 = a0 + stride, b1 = b0 + 1;
            if (!rings[r].pole) b.Triangle(a0, a1, b0);
            if (!rings[r + 1].pole) b.Triangle(a1, b1, b0);
        }
    }
}

// A flat disc at height y facing up (+y) or down.
void Cap(Builder& b, float y, bool up, int segments) {
    const Vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const std::uint32_t c = b.Vertex(Vec3(0.0f, y, 0.0f), n, Vec2(0.5f, 0.5f));
    const std::uint32_t first = static_cast<std::uint32_t>(b.data.positions.size());
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        const Vec3 dir(std::cos(phi), 0.0f, std::sin(phi));
        b.Vertex(Vec3(dir.x * 0.5f, y, dir.z * 0.5f), n, Vec2(0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f));
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        // Seen from above, increasing angle runs clockwise (from +x towards +z).
        if (up)
            b.Triangle(c, first + j + 1, first + j);
        else
            b.Triangle(c, first + j, first + j + 1);
    }
}

void Box(Builder& b) {
    struct Face {
        Vec3 n, u, v; // u × v = n, so (−u−v, +u−v, +u+v) runs counter-clockwise seen from outside
    };
    static const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        const Vec3 c = f.n * 0.5f;
        const std::uint32_t a = b.Vertex(c - f.u * 0.5f - f.v * 0.5f, f.n, Vec2(0, 0));
        const std::uint32_t q = b.Vertex(c + f.u * 0.5f - f.v * 0.5f, f.n, Vec2(1, 0));
        const std::uint32_t r = b.Vertex(c + f.u * 0.5f + f.v * 0.5f, f.n, Vec2(1, 1));
        const std::uint32_t s = b.Vertex(c - f.u * 0.5f + f.v * 0.5f, f.n, Vec2(0, 1));
        b.Triangle(a, q, r);
        b.Triangle(a, r, s);
    }
}

void Plane(Builder& b, int cells) {
    const std::uint32_t stride = static_cast<std::uint32_t>(cells + 1);
    for (int iz = 0; iz <= cells; ++iz)
        for (int ix = 0; ix <= cells; ++ix) {
            const float u = static_cast<float>(ix) / static_cast<float>(cells);
            const float v = static_cast<float>(iz) / static_cast<float>(cells);
            b.Vertex(Vec3(u - 0.5f, 0.0f, v - 0.5f), Vec3(0, 1, 0), Vec2(u, v));
        }
    for (std::uint32_t iz = 0; iz < static_cast<std::uint32_t>(cells); ++iz)
        for (std::uint32_t ix = 0; ix < static_cast<std::uint32_t>(cells); ++ix) {
            const std::uint32_t p00 = iz * stride + ix, p10 = p00 + 1, p01 = p00 + stride, p11 = p01 + 1;
            b.Triangle(p00, p01, p10); // z × x = +y: counter-clockwise seen from above
            b.Triangle(p10, p01, p11);
        }
}

void Cylinder(Builder& b, int segments) {
    Rings(b, {{0.5f, 0.5f, false}, {-0.5f, 0.5f, false}}, segments,
          [](size_t, const Vec3& dir) { return dir; });
    Cap(b, 0.5f, true, segments);
    Cap(b, -0.5f, false, segments);
}

void Cone(Builder& b, int segments) {
    // Unit cone: radius 0.5, height 1; the side's normal leans up by radius / height.
    Rings(b, {{0.5f, 0.0f, true}, {-0.5f, 0.5f, false}}, segments,
          [](size_t, const Vec3& dir) { return glm::normalize(Vec3(dir.x, 0.5f, dir.z)); });
    Cap(b, -0.5f, false, segments);
}

// Rings of a sphere of unit diameter, with the upper half raised by `lift` and the lower half
// lowered by it (a capsule); rows = rings per half.
void Spheroid(Builder& b, int segments, float radiusY, float lift) {
    const int half = std::max(1, segments / 4);
    std::vector<Ring> rings;
    std::vector<Vec2> polar; // (sin θ, cos θ) per ring, for the normals
    for (int i = 0; i <= 2 * half; ++i) {
        const float theta = kPi * static_cast<float>(i) / static_cast<float>(2 * half);
        const float s = i == 0 || i == 2 * half ? 0.0f : std::sin(theta);
        const float c = std::cos(theta);
        const bool pole = i == 0 || i == 2 * half;
        if (lift > 0.0f && i == half) {
            // The equator twice: once for each hemisphere, joined by the straight wall.
            rings.push_back({lift, 0.5f, false});
            polar.emplace_back(1.0f, 0.0f);
            rings.push_back({-lift, 0.5f, false});
            polar.emplace_back(1.0f, 0.0f);
            continue;
        }
        const float y = c * radiusY + (i < half ? lift : -lift);
        rings.push_back({y, 0.5f * s, pole});
        polar.emplace_back(s, c);
    }
    // Normals in unit space: the unit sphere's normal, squashed to the hemisphere's radii.
    // (The gradient of x²/a² + y²/b² + z²/c², with a = c = 0.5 and b = radiusY.)
    Rings(b, rings, segments, [&polar, radiusY](size_t r, const Vec3& dir) {
        const float c = polar[r].y;
        const float ny = radiusY > 1e-6f ? c / radiusY : (c > 0.0f ? 1e6f : (c < 0.0f ? -1e6f : 0.0f));
        return Vec3(dir.x * polar[r].x * 2.0f, ny, dir.z * polar[r].x * 2.0f);
    });
}

void Custom(Builder& b, const MeshDesc& d) {
    if (d.indices.size() % 3 != 0)
        throw std::invalid_argument("indices: " + std::to_string(d.indices.size()) +
                                    " is not a multiple of three");
    for (size_t i = 0; i < d.indices.size(); ++i)
        if (d.indices[i] < 0 || static_cast<size_t>(d.indices[i]) >= d.positions.size())
            throw std::invalid_argument("indices: entry " + std::to_string(i) + " is " +
                                        std::to_string(d.indices[i]) + ", outside the " +
                                        std::to_string(d.positions.size()) + " positions");
    for (const Vec3& p : d.positions)
        b.data.positions.push_back(p + d.center);
    for (std::int32_t i : d.indices)
        b.data.indices.push_back(static_cast<std::uint32_t>(i));
    b.data.normals = ComputeNormals(b.data.positions, b.data.indices);
}

// The fewest segments that make the shape (0: it takes none).
int MinimumSegments(MeshPrimitive p) {
    switch (p) {
    case MeshPrimitive::Plane:
        return 1;
    case MeshPrimitive::Cylinder:
    case MeshPrimitive::Cone:
        return 3;
    case MeshPrimitive::Sphere:
    case MeshPrimitive::Capsule:
        return 4;
    default:
        return 0;
    }
}

int Segments(const MeshDesc& d, int fallback) {
    return d.segments == 0 ? fallback : d.segments;
}

} // namespace

void CheckMeshDesc(const MeshDesc& d) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(d.size[i]) || d.size[i] < 0.0f)
            throw std::invalid_argument("size: each extent must be finite and not negative");
        if (!std::isfinite(d.center[i])) throw std::invalid_argument("center: must be finite");
    }
    const int minimum = MinimumSegments(d.primitive);
    if (d.segments != 0 && minimum > 0 && (d.segments < minimum || d.segments > MeshDesc::kMaxSegments))
        throw std::invalid_argument("segments: " + std::to_string(d.segments) + " is outside " +
                                    std::to_string(minimum) + ".." + std::to_string(MeshDesc::kMaxSegments));
}

MeshData BuildMeshData(const MeshDesc& d) {
    CheckMeshDesc(d);
    Builder b;
    b.center = d.center;
    b.size = d.size;
    for (int i = 0; i < 3; ++i)
        b.inverseSize[i] = d.size[i] > 0.0f ? 1.0f / d.size[i] : 1.0f;

    switch (d.primitive) {
    case MeshPrimitive::None:
        return {};
    case MeshPrimitive::Box:
        Box(b);
        break;
    case MeshPrimitive::Plane:
        Plane(b, Segments(d, 1));
        break;
    case MeshPrimitive::Cylinder:
        Cylinder(b, Segments(d, kDefaultRoundSegments));
        break;
    case MeshPrimitive::Cone:
        Cone(b, Segments(d, kDefaultRoundSegments));
        break;
    case MeshPrimitive::Sphere:
        Spheroid(b, Segments(d, kDefaultRoundSegments), 0.5f, 0.0f);
        break;
    case MeshPrimitive::Capsule: {
        // Built at its real height: the caps stay round while the wall takes the rest. The caps'
        // height is the smaller diameter's half, limited to half the total height.
        const int segments = Segments(d, kDefaultRoundSegments);
        const float height = d.size.y;
        const float capHeight = std::min(std::min(d.size.x, d.size.z) * 0.5f, height * 0.5f);
        b.size.y = 1.0f;
        b.inverseSize.y = 1.0f;
        Spheroid(b, segments, capHeight, std::max(0.0f, height * 0.5f - capHeight));
        break;
    }
    case MeshPrimitive::Custom:
        Custom(b, d);
        break;
    default:
        throw std::invalid_argument("primitive: " + std::to_string(static_cast<int>(d.primitive)) +
                                    " is not a known shape");
    }
    b.data.colors.assign(b.data.positions.size(), d.color);
    return std::move(b.data);
}

} // namespace eng
