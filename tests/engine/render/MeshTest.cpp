/*
 * Exercises mesh building, in-place replacement of mesh data, and the cache that hands out one
 * mesh per distinct description. Descriptions go through Mesh::Build, and the resulting vertex
 * lists, triangles and box are compared with values worked out by hand. A table of primitives runs
 * through one shared set of geometry checks, while the separate tests cover exact counts, custom
 * vertex lists and refused input. Bad input must raise std::invalid_argument and leave an existing
 * mesh or cache as it was.
 */
#include "engine/render/Mesh.h"

#include "engine/render/MeshCache.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::Aabb;
using eng::Color;
using eng::Mesh;
using eng::MeshDesc;
using eng::MeshPrimitive;
using eng::Vec3;

// Zero segments is accepted by the box and sphere cases below, while -4 is refused for a sphere,
// so zero must not be treated as simply too few.
MeshDesc Desc(MeshPrimitive p, Vec3 size, int segments = 0, Vec3 center = Vec3(0.0f)) {
    MeshDesc d;
    d.primitive = p;
    d.size = size;
    d.segments = segments;
    d.center = center;
    return d;
}

// The tolerance is inclusive, so passing 0 demands exact equality, as the custom mesh test does
// for its bounds.
void ExpectNear(const Vec3& a, const Vec3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct PrimitiveCase {
    std::string label;
    MeshDesc desc;
    Aabb expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PrimitiveCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << c.label;
}

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Every primitive: lists of matching length, indices in range, unit normals that agree with the
// winding and point outwards (all primitives are convex), and the described box.
TEST_P(PrimitiveTest, GeometryIsConsistent) {
    const PrimitiveCase& c = GetParam();
    MeshDesc desc = c.desc;
    // The channels all differ, so a swapped or dropped one shows up in the comparison.
    desc.color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    const auto mesh = Mesh::Build(desc);
    const size_t n = mesh->vertexCount();
    // These are assertions rather than expectations because the loops below use n and the indices
    // as subscripts; going on after a mismatch would read out of bounds.
    ASSERT_GT(n, 0u);
    ASSERT_GT(mesh->triangleCount(), 0u);
    ASSERT_EQ(mesh->indices().size() % 3, 0u);
    ASSERT_EQ(mesh->normals().size(), n);
    ASSERT_EQ(mesh->uvs().size(), n);
    ASSERT_EQ(mesh->colors().size(), n);
    for (const auto& col : mesh->colors())
        ASSERT_EQ(col, desc.color);

    for (std::uint32_t i : mesh->indices())
        ASSERT_LT(i, n);
    const Vec3 center = c.desc.center;
    for (size_t i = 0; i < n; ++i) {
        const Vec3& nrm = mesh->normals()[i];
        ASSERT_NEAR(glm::length(nrm), 1.0f, 1e-4f) << "normal " << i;
        // On a convex shape an outward normal never points back towards the centre. For the plane
        // the product is exactly zero, since its vertices lie level with the centre, so the limit
        // sits slightly below zero to allow for rounding.
        ASSERT_GE(glm::dot(nrm, mesh->positions()[i] - center), -1e-5f) << "inward normal at vertex " << i;
    }
    size_t checked = 0;
    for (size_t t = 0; t < mesh->indices().size(); t += 3) {
        const auto ia = mesh->indices()[t], ib = mesh->indices()[t + 1], ic = mesh->indices()[t + 2];
        const Vec3& a = mesh->positions()[ia];
        const Vec3 face = glm::cross(mesh->positions()[ib] - a, mesh->positions()[ic] - a);
        // The cross product's length is twice the triangle's area. A collapsed triangle, for
        // example at a pole, would have no direction to compare with the normals.
        ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << t / 3;
        // The sum is left unnormalised because only the sign of the product matters.
        const Vec3 avg = mesh->normals()[ia] + mesh->normals()[ib] + mesh->normals()[ic];
        ASSERT_GT(glm::dot(face, avg), 0.0f) << "triangle " << t / 3 << " is wound against its normals";
        ++checked;
    }
    // Ties triangleCount() to the index list that was actually walked.
    EXPECT_EQ(checked, mesh->triangleCount());
    ExpectNear(mesh->bounds().min, c.expected.min, 1e-5f, c.label + " min");
    ExpectNear(mesh->bounds().max, c.expected.max, 1e-5f, c.label + " max");
}

Aabb Box(Vec3 min, Vec3 max) {
    return Aabb{min, max};
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"box", Desc(MeshPrimitive::Box, {2, 1, 3}, 0, {1, 2, 3}),
                      Box({0, 1.5f, 1.5f}, {2, 2.5f, 4.5f})},
        PrimitiveCase{"plane", Desc(MeshPrimitive::Plane, {4, 9, 2}, 3), Box({-2, 0, -1}, {2, 0, 1})},
        PrimitiveCase{"cylinder", Desc(MeshPrimitive::Cylinder, {1, 2, 1}, 8),
                      Box({-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f})},
        PrimitiveCase{"cylinder3", Desc(MeshPrimitive::Cylinder, {1, 1, 1}, 3),
                      Box({-0.25f, -0.5f, -0.5f * std::sin(2.0f * eng::kPi / 3.0f)},
                          {0.5f, 0.5f, 0.5f * std::sin(2.0f * eng::kPi / 3.0f)})},
        PrimitiveCase{"cone", Desc(MeshPrimitive::Cone, {2, 1, 2}, 12), Box({-1, -0.5f, -1}, {1, 0.5f, 1})},
        PrimitiveCase{"sphere", Desc(MeshPrimitive::Sphere, {1, 1, 1}), Box(Vec3(-0.5f), Vec3(0.5f))},
        PrimitiveCase{"sphere4", Desc(MeshPrimitive::Sphere, {1, 1, 1}, 4), Box(Vec3(-0.5f), Vec3(0.5f))},
        PrimitiveCase{"ellipsoid", Desc(MeshPrimitive::Sphere, {2, 1, 0.5f}, 8),
                      Box({-1, -0.5f, -0.25f}, {1, 0.5f, 0.25f})},
        PrimitiveCase{"capsule", Desc(MeshPrimitive::Capsule, {1, 3, 1}, 8),
                      Box({-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f})},
        PrimitiveCase{"squat capsule", Desc(MeshPrimitive::Capsule, {1, 0.5f, 1}, 8),
                      Box({-0.5f, -0.25f, -0.5f}, {0.5f, 0.25f, 0.5f})}),
    [](const auto& info) {
        std::string s = info.param.label;
        // GoogleTest allows only letters, digits and underscores in these names, so "squat
        // capsule" becomes "squat_capsule".
        for (char& ch : s)
            if (ch == ' ') ch = '_';
        return s;
    });

TEST(MeshTest, PlaneFacesUp) {
    // Two segments a side give a grid of 3 x 3 = 9 vertices and 2 x 2 cells of two triangles each.
    const auto mesh = Mesh::Build(Desc(MeshPrimitive::Plane, {1, 1, 1}, 2));
    EXPECT_EQ(mesh->vertexCount(), 9u);
    EXPECT_EQ(mesh->triangleCount(), 8u);
    for (const Vec3& n : mesh->normals())
        EXPECT_EQ(n, Vec3(0, 1, 0));
}

TEST(MeshTest, NoneBuildsAnEmptyMesh) {
    const auto mesh = Mesh::Build(MeshDesc{});
    EXPECT_EQ(mesh->vertexCount(), 0u);
    EXPECT_EQ(mesh->bounds().Size(), Vec3(0.0f));
}

// No normals are supplied, so they must come from the winding: for triangle 0, 1, 2 the edges
// (0,0,1) and (1,0,0) cross to (0,1,0). The centre is added to the positions, which lifts the flat
// square to y = 5.
TEST(MeshTest, CustomDescriptionComputesNormals) {
    MeshDesc d;
    d.primitive = MeshPrimitive::Custom;
    d.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}};
    d.indices = {0, 1, 2, 2, 1, 3}; // counter-clockwise seen from above
    d.center = Vec3(0, 5, 0);
    const auto mesh = Mesh::Build(d);
    ASSERT_EQ(mesh->vertexCount(), 4u);
    for (const Vec3& n : mesh->normals())
        ExpectNear(n, Vec3(0, 1, 0), 1e-6f, "custom normal");
    ExpectNear(mesh->bounds().min, Vec3(0, 5, 0), 0, "custom min");
    ExpectNear(mesh->bounds().max, Vec3(1, 5, 1), 0, "custom max");
}

TEST(MeshTest, BadDescriptionsThrowNamingTheField) {
    struct Case {
        std::string field;
        MeshDesc desc;
    };
    // Three vertices make 2 the highest valid index. The copies change only the index list, so
    // each has a single reason to fail.
    MeshDesc badIndex;
    badIndex.primitive = MeshPrimitive::Custom;
    badIndex.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    badIndex.indices = {0, 1, 3};
    MeshDesc negativeIndex = badIndex;
    negativeIndex.indices = {0, -1, 2};
    MeshDesc notTriangles = badIndex;
    notTriangles.indices = {0, 1};
    MeshDesc unknown;
    unknown.primitive = static_cast<MeshPrimitive>(99);
    // NaN compares false with everything, so a plain "less than zero" check would let it through.
    // The segment cases sit just outside the limits: 2 where a cylinder of 3 builds, and one above
    // kMaxSegments.
    const std::vector<Case> cases = {
        {"size", Desc(MeshPrimitive::Box, {-1, 1, 1})},
        {"size", Desc(MeshPrimitive::Sphere, {NAN, 1, 1})},
        {"center", Desc(MeshPrimitive::Box, {1, 1, 1}, 0, {INFINITY, 0, 0})},
        {"segments", Desc(MeshPrimitive::Cylinder, {1, 1, 1}, 2)},
        {"segments", Desc(MeshPrimitive::Sphere, {1, 1, 1}, -4)},
        {"segments", Desc(MeshPrimitive::Plane, {1, 1, 1}, MeshDesc::kMaxSegments + 1)},
        {"indices", badIndex},
        {"indices", negativeIndex},
        {"indices", notTriangles},
        {"primitive", unknown},
    };
    for (const Case& c : cases) {
        try {
            Mesh::Build(c.desc);
            ADD_FAILURE() << "no error for a bad " << c.field;
        } catch (const std::invalid_argument& e) {
            // Searching backwards from position 0 can only match at the start, so this tests that
            // the message begins with the field name and a colon.
            EXPECT_EQ(std::string(e.what()).rfind(c.field + ":", 0), 0u) << e.what();
        }
    }
}

TEST(MeshTest, SetDataRejectsInconsistentListsAndKeepsTheOldContents) {
    auto mesh = Mesh::Build(Desc(MeshPrimitive::Box, {1, 1, 1}));
    const auto version = mesh->version();
    const std::vector<Vec3> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Five copies of a valid triangle, each then spoiled in one way: one normal, two uvs or four
    // colours for three vertices, an index out of range, and a NaN coordinate.
    std::vector<eng::MeshData> bad(5);
    for (auto& d : bad) {
        d.positions = tri;
        d.indices = {0, 1, 2};
    }
    bad[0].normals = {{0, 0, 1}};
    bad[1].uvs = {{0, 0}, {1, 0}};
    bad[2].colors.resize(4);
    bad[3].indices = {0, 1, 7};
    bad[4].positions[1].y = NAN;
    for (auto& d : bad)
        EXPECT_THROW(mesh->SetData(d), std::invalid_argument);
    // The box has 24 vertices, four for each of its six faces. Seeing them and the old version
    // again shows that a refused call changed nothing.
    EXPECT_EQ(mesh->vertexCount(), 24u);
    EXPECT_EQ(mesh->version(), version);

    eng::MeshData good;
    good.positions = tri;
    good.indices = {0, 1, 2};
    mesh->SetData(good);
    EXPECT_EQ(mesh->version(), version + 1);
    ExpectNear(mesh->normals()[0], Vec3(0, 0, 1), 1e-6f, "computed normal");
}

TEST(MeshCacheTest, EqualDescriptionsShareOneMesh) {
    eng::MeshCache cache;
    MeshDesc a = Desc(MeshPrimitive::Box, {1, 2, 3});
    MeshDesc b = a;
    MeshDesc negZero = a;
    // Negative zero equals zero but has different bits, so a cache key built from raw bytes would
    // wrongly miss here.
    negZero.center = Vec3(-0.0f, 0.0f, 0.0f);
    MeshDesc red = a;
    red.color = Color(1, 0, 0, 1);

    const auto ma = cache.Get(a);
    EXPECT_EQ(cache.Get(b), ma);
    EXPECT_EQ(cache.Get(negZero), ma);
    EXPECT_NE(cache.Get(red), ma);
    EXPECT_EQ(cache.size(), 2u);
    // An empty description yields null and a bad one throws; neither may leave an entry behind, so
    // the size stays at 2.
    EXPECT_EQ(cache.Get(MeshDesc{}), nullptr);
    EXPECT_THROW(cache.Get(Desc(MeshPrimitive::Cone, {1, 1, 1}, 1)), std::invalid_argument);
    EXPECT_EQ(cache.size(), 2u);
    cache.Clear();
    EXPECT_NE(cache.Get(a), ma); // built again after a clear
}

} // namespace
