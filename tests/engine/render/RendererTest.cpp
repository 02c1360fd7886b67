/*
 * Checks how renderers find their mesh, derive their bounds and manage their material slots inside
 * a live scene. A renderer uses its mesh asset if it has one and otherwise builds from its inline
 * shape, going through a MeshCache when the runtime offers one as a service. World bounds come
 * from that mesh's local box and the object's full pose, parents included. The remaining tests
 * cover copies of templates, error reporting, and looking up renderer types by class or by name.
 */
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::Aabb;
using eng::MeshDesc;
using eng::MeshPrimitive;
using eng::MeshRenderer;
using eng::Vec3;

MeshDesc BoxShape(Vec3 size, Vec3 center = Vec3(0.0f)) {
    MeshDesc d;
    d.primitive = MeshPrimitive::Box;
    d.size = size;
    d.center = center;
    return d;
}

// The tolerance absorbs the rounding that rotations bring in, and the label with the axis index
// tells which table entry failed.
void ExpectBox(const Aabb& got, const Aabb& want, const std::string& label) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got.min[i], want.min[i], 1e-4f) << label << " min[" << i << "]";
        EXPECT_NEAR(got.max[i], want.max[i], 1e-4f) << label << " max[" << i << "]";
    }
}

// Registration happens in the constructor, so each test body starts with a new runtime that
// already knows the render types by name.
struct RendererTest : ::testing::Test {
    eng::Runtime rt;
    RendererTest() { eng::RegisterRenderTypes(rt.types()); }
};

TEST_F(RendererTest, WorldBoundsFollowPositionRotationAndScale) {
    struct Case {
        std::string label;
        Vec3 position, euler, scale;
        Aabb expected;
    };
    const float h = std::sqrt(2.0f) / 2.0f; // half-diagonal of a unit square
    // A box 2 wide (x), 1 high, 1 deep, centred 0.5 above the object's origin.
    const std::vector<Case> cases = {
        {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {{-1, 0, -0.5f}, {1, 1, 0.5f}}},
        {"moved", {3, -1, 2}, {0, 0, 0}, {1, 1, 1}, {{2, -1, 1.5f}, {4, 0, 2.5f}}},
        {"yaw 90", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {{-0.5f, 0, -1}, {0.5f, 1, 1}}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 3, 4}, {{-2, 0, -2}, {2, 3, 2}}},
        {"roll 90 after scale", {0, 0, 0}, {0, 0, 90}, {3, 1, 1}, {{-1, -3, -0.5f}, {0, 3, 0.5f}}},
        {"yaw 45 of a square", {0, 0, 0}, {0, 45, 0}, {0.5f, 1, 1}, {{-h, 0, -h}, {h, 1, h}}},
    };
    for (const Case& c : cases) {
        auto& o = rt.scene().Create(c.label);
        o.transform().SetLocalPose(c.position, eng::QuatFromEuler(c.euler), c.scale);
        auto& r = o.AddComponent<MeshRenderer>();
        r.shape = BoxShape({2, 1, 1}, {0, 0.5f, 0});
        ExpectBox(r.bounds(), c.expected, c.label);
        // The local box is the same for every pose, so neither the transform nor its scale may
        // leak into it.
        ExpectBox(r.localBounds(), {{-1, 0, -0.5f}, {1, 1, 0.5f}}, c.label + " local");
    }
}

TEST_F(RendererTest, WorldBoundsIncludeTheParentsPose) {
    auto& parent = rt.scene().Create("parent");
    parent.transform().SetLocalPose({10, 0, 0}, eng::QuatFromEuler({0, 90, 0}), {2, 2, 2});
    auto& child = rt.scene().Create("child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1}); // forward of a yawed parent is +x
    auto& r = child.AddComponent<MeshRenderer>();
    r.shape = BoxShape({1, 1, 1});
    // The child's offset of 1 is doubled by the parent's scale and turned onto x, so its centre
    // lies at 10 + 2 = 12. The unit box doubles as well, which gives 11 to 13.
    ExpectBox(r.bounds(), {{11, -1, -1}, {13, 1, 1}}, "child");
    // Only the position changes; the parent's rotation and scale still apply, so the centre moves
    // to x = 2. Bounds already read once must not be reused after a parent moves.
    parent.transform().SetPosition({0, 0, 0});
    ExpectBox(r.bounds(), {{1, -1, -1}, {3, 1, 1}}, "after the parent moved");
}

TEST_F(RendererTest, WithoutAMeshTheBoxIsThePosition) {
    auto& o = rt.scene().Create("empty");
    o.transform().SetPosition({1, 2, 3});
    auto& r = o.AddComponent<MeshRenderer>();
    // The box shrinks to a point at the object, not at the world origin.
    ExpectBox(r.bounds(), {{1, 2, 3}, {1, 2, 3}}, "empty");
    EXPECT_FALSE(r.IsDrawn());
}

TEST_F(RendererTest, MeshAssetWinsOverShape) {
    auto& r = rt.scene().Create("o").AddComponent<MeshRenderer>();
    r.shape = BoxShape({1, 1, 1});
    r.mesh = eng::Mesh::Build(BoxShape({4, 4, 4}));
    EXPECT_EQ(r.ResolvedMesh(), r.mesh.shared());
    EXPECT_NEAR(r.bounds().Size().x, 4.0f, 1e-5f);
    // Clearing the asset falls back to the inline shape, which was kept all along.
    r.mesh = {};
    EXPECT_NEAR(r.bounds().Size().x, 1.0f, 1e-5f);
    // The shape's mesh has already been used for the bounds above, so the edit must cause a
    // rebuild.
    r.shape.Edit().size = Vec3(3.0f); // an edit is picked up
    EXPECT_NEAR(r.bounds().Size().x, 3.0f, 1e-5f);
}

TEST_F(RendererTest, EqualShapesShareTheCachedMesh) {
    eng::MeshCache cache;
    rt.SetService<eng::MeshCache>(&cache);
    auto& a = rt.scene().Create("a").AddComponent<MeshRenderer>();
    auto& b = rt.scene().Create("b").AddComponent<MeshRenderer>();
    auto& c = rt.scene().Create("c").AddComponent<MeshRenderer>();
    a.shape = b.shape = BoxShape({0.2f, 0.5f, 0.2f});
    c.shape = BoxShape({0.2f, 0.6f, 0.2f});
    ASSERT_NE(a.ResolvedMesh(), nullptr);
    EXPECT_EQ(b.ResolvedMesh(), a.ResolvedMesh());
    EXPECT_NE(c.ResolvedMesh(), a.ResolvedMesh());
    // Three renderers but only two distinct shapes, hence two cached meshes.
    EXPECT_EQ(cache.size(), 2u);
    // The fixture's runtime outlives this local cache, so the pointer is withdrawn before the
    // cache is destroyed.
    rt.SetService<eng::MeshCache>(nullptr);
}

// Copies of a template carry the whole inline shape, its kind included (an enumeration).
TEST_F(RendererTest, TemplateCopiesKeepTheShape) {
    eng::MeshCache cache;
    rt.SetService<eng::MeshCache>(&cache);
    auto& templ = rt.scene().Create("tuft");
    auto& r = templ.AddComponent<MeshRenderer>();
    r.shape = BoxShape({0.2f, 0.5f, 0.2f});
    // Changing the kind after the shape was set means a copy that lost the enumeration, or kept
    // the earlier box, would be noticed.
    r.shape.Edit().primitive = MeshPrimitive::Cone;
    auto& copy = rt.scene().Instantiate(templ);
    auto* rc = copy.GetComponent<MeshRenderer>();
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->shape->primitive, MeshPrimitive::Cone);
    EXPECT_EQ(rc->shape, r.shape);
    // Equal descriptions resolve through the same cache, so the copy gets the very same mesh and
    // not just a similar one.
    EXPECT_EQ(rc->ResolvedMesh(), r.ResolvedMesh());
    // The copies hold one description between them, not one each.
    auto* second = rt.scene().Instantiate(templ).GetComponent<MeshRenderer>();
    EXPECT_TRUE(second->shape.SharesWith(rc->shape));
    rt.SetService<eng::MeshCache>(nullptr);
}

TEST_F(RendererTest, BadShapeIsLoggedOnceAndDrawsNothing) {
    eng::LogCapture log;
    auto& r = rt.scene().Create("broken").AddComponent<MeshRenderer>();
    r.shape = BoxShape({1, 1, 1});
    r.shape.Edit().primitive = MeshPrimitive::Cylinder;
    // Two segments are too few for a cylinder, so every attempt to build this description fails.
    r.shape.Edit().segments = 2;
    auto& sharing = rt.scene().Create("sharing").AddComponent<MeshRenderer>();
    sharing.shape = r.shape; // a copy holding the same description is not reported again
    // The mesh is asked for several times, directly, through the bounds and through IsDrawn, on
    // two renderers. The failure has to be remembered with the description for the count below to
    // stay at one.
    EXPECT_EQ(r.ResolvedMesh(), nullptr);
    (void)r.bounds();
    EXPECT_FALSE(r.IsDrawn());
    EXPECT_FALSE(sharing.IsDrawn());
    // The log is captured by reference, so each call counts the errors recorded up to that moment.
    const auto errors = [&log] {
        int n = 0;
        for (const auto& line : log.Lines())
            n += line.level == eng::LogLevel::Error ? 1 : 0;
        return n;
    };
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(log.Contains("broken"));
    EXPECT_TRUE(log.Contains("segments"));
    // Edit gives this renderer a description of its own with no remembered failure. The other one
    // keeps the bad copy, and asking it again adds no second error.
    r.shape.Edit().segments = 8; // fixing the data brings the mesh back
    EXPECT_NE(r.ResolvedMesh(), nullptr);
    EXPECT_TRUE(r.IsDrawn());
    EXPECT_FALSE(sharing.IsDrawn()) << "the other renderer still holds the bad description";
    EXPECT_EQ(errors(), 1);
}

TEST_F(RendererTest, MaterialSlots) {
    auto& r = rt.scene().Create("o").AddComponent<MeshRenderer>();
    auto shared = std::make_shared<eng::Material>("grass");
    shared->name = "Grass";
    shared->SetFloat("_area", 1.0f);
    // Slot 1 exists but is empty, so reading it gives null, whereas slot 2 lies past the end and
    // throws.
    r.materials = {shared, {}};
    auto& other = rt.scene().Create("other").AddComponent<MeshRenderer>();
    other.materials = {shared};

    EXPECT_EQ(r.sharedMaterial(), shared.get());
    EXPECT_EQ(r.MaterialAt(0), shared.get());
    EXPECT_EQ(r.MaterialAt(1), nullptr);
    EXPECT_THROW(r.MaterialAt(2), std::out_of_range);
    EXPECT_THROW(r.InstanceMaterial(2), std::out_of_range);

    // The first call gives this renderer a private copy of the slot's material. Setting 5 on it
    // leaves the shared material at 1, and the other renderer still points to the shared one.
    eng::Material& own = r.InstanceMaterial(0);
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(&r.InstanceMaterial(0), &own); // the same copy on later calls
    own.SetFloat("_area", 5.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_area"), 1.0f);
    EXPECT_EQ(other.MaterialAt(0), shared.get());
    EXPECT_EQ(r.InstanceMaterial(1).shader, "lit"); // an empty slot gets a default material
}

TEST_F(RendererTest, SkinnedAndPlainRenderersAreDistinctTypes) {
    auto& root = rt.scene().Create("root");
    auto& a = rt.scene().Create("a", &root.transform());
    auto& b = rt.scene().Create("b", &root.transform());
    a.AddComponent<MeshRenderer>();
    b.AddComponent<eng::SkinnedMeshRenderer>().shape = BoxShape({4, 1, 6});
    // Both kinds are found as Renderer, but a query for MeshRenderer must not return the skinned
    // one; if it derived from MeshRenderer, this count would be 2.
    EXPECT_EQ(root.GetComponentsInChildren<MeshRenderer>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<eng::SkinnedMeshRenderer>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<eng::Renderer>().size(), 2u);
    EXPECT_NEAR(b.GetComponent<eng::SkinnedMeshRenderer>()->bounds().Size().z, 6.0f, 1e-5f);
}

TEST_F(RendererTest, TypesAreRegisteredByName) {
    for (const char* name : {"MeshRenderer", "SkinnedMeshRenderer", "ParticleBurst"}) {
        auto b = rt.types().Create(name);
        ASSERT_NE(b, nullptr) << name;
        // The lookup also has to work backwards, from an instance to the name it was created
        // under.
        EXPECT_EQ(*rt.types().NameOf(*b), name);
    }
    // The created object is a temporary that lives until the end of this statement, so the cast
    // result is only compared with null and never kept.
    EXPECT_NE(dynamic_cast<MeshRenderer*>(rt.types().Create("MeshRenderer").get()), nullptr);
}

} // namespace
