/*
 * Checks how the list builder gathers renderers whose shader has an instance layout into batches,
 * split into cells 2 units wide that hold packed floats. The tests plant tufts, build one or more
 * frames and read the batches back through the builder. Batches outlive a single build, which is
 * how a cell can tell what changed since the frame before and how a batch can go unused for too
 * long. Culling, released buffers and the fallback to plain drawing are covered too. The last test
 * needs no scene and checks the rules for attribute locations alone.
 */
#include "DrawTestScene.h"

#include <cmath>
#include <functional>
#include <set>
#include <utility>

namespace eng::test {
namespace {

// The layout of the test's instanced shader "instanced": a matrix, then a tint (20 floats).
const std::vector<InstanceAttribute> kMatrixAndTint = {{InstanceValue::WorldMatrix, 4},
                                                       {InstanceValue::Tint, 9}};
// 16 floats for the matrix and 4 for the tint. Location 8 lies unused between the two, but a gap
// in the locations adds no floats.
constexpr size_t kFloats = 20;

class InstancedDrawTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        // The layout has to be registered before the first Build: a renderer whose shader has none
        // is drawn as a plain mesh.
        builder.batches().SetLayout("instanced", kMatrixAndTint);
        // Looking straight down on the field from 12 units up.
        AddCamera("Camera", Vec3(0, 12, 0), 0.0f, Vec3(90, 0, 0));
    }

    /// side × side tufts 0.2 apart round `centre`; returns the cells (of 2 units) they fill.
    std::set<std::pair<int, int>> Plant(int side, Vec3 centre = Vec3(0.0f)) {
        std::set<std::pair<int, int>> cells;
        for (int i = 0; i < side * side; ++i) {
            // Offsets count from side / 2.0f, so the grid sits a little to the low side of
            // `centre`: side 1 puts its tuft at centre - 0.1, and side 3 round x = 1 gives 0.7,
            // 0.9 and 1.1. The changed floats and boxes expected further down rest on these
            // numbers.
            const float x = centre.x + (static_cast<float>(i % side) - side / 2.0f) * 0.2f;
            const float z = centre.z + (static_cast<float>(i / side) - side / 2.0f) * 0.2f;
            tufts.push_back(&AddMesh("Tuft", Vec3(x, 0, z), field, tuft));
            // floor is needed because a bare cast rounds toward zero: x = -0.2 lies in cell -1,
            // but casting -0.1 would give 0.
            cells.insert({static_cast<int>(std::floor(x / 2.0f)), static_cast<int>(std::floor(z / 2.0f))});
        }
        return cells;
    }

    const InstanceBatch& OnlyBatch() {
        EXPECT_EQ(builder.batches().batches().size(), 1u);
        return *builder.batches().batches().front();
    }

    std::shared_ptr<Material> field = MakeMaterial("instanced");
    std::shared_ptr<Mesh> tuft = Box(0.2f);
    // Owned by their objects in the scene, and held in planting order so that a test can pick one
    // by index.
    std::vector<MeshRenderer*> tufts;
};

// ---- Batching -------------------------------------------------------------------------------

TEST_F(InstancedDrawTest, RenderersOfOneMaterialMeshAndLayerShareABatchSplitIntoCellsByPosition) {
    // The tufts run from -3.2 to 3.0 on both axes, which is cells -2 to 1 each way, so 16 cells in
    // all.
    const auto cells = Plant(32);
    const DrawList& list = Build();
    EXPECT_EQ(list.instances, 1024);
    EXPECT_EQ(list.instanceBatches, 1);
    EXPECT_TRUE(list.meshes.empty()) << "instanced renderers are not drawn the plain way";
    const InstanceBatch& batch = OnlyBatch();
    EXPECT_EQ(batch.material, field.get());
    EXPECT_EQ(batch.mesh, tuft.get());
    ASSERT_EQ(batch.cells.size(), cells.size());
    size_t total = 0;
    for (const InstanceCell& cell : batch.cells) {
        EXPECT_TRUE(cells.count({cell.key.x, cell.key.z})) << cell.key.x << "," << cell.key.z;
        EXPECT_EQ(cell.values.size(), cell.renderers.size() * kFloats);
        for (const Renderer* r : cell.renderers) {
            const Vec3 p = r->transform().position();
            EXPECT_EQ(static_cast<int>(std::floor(p.x / 2.0f)), cell.key.x);
            EXPECT_EQ(static_cast<int>(std::floor(p.z / 2.0f)), cell.key.z);
            // A box with both corners at p stands for a point, so this asks whether the cell's
            // bounds take in the tuft's position.
            EXPECT_TRUE(cell.bounds.Overlaps(Aabb{p, p}));
        }
        total += cell.renderers.size();
    }
    EXPECT_EQ(total, 1024u);
}

TEST_F(InstancedDrawTest, AnotherMaterialMeshOrLayerIsABatchOfItsOwnAndAnUnknownShaderIsDrawnPlain) {
    Plant(2);
    AddMesh("OtherMaterial", Vec3(0.0f), MakeMaterial("instanced"), tuft);
    AddMesh("OtherMesh", Vec3(0.0f), field, Box(0.3f));
    AddMesh("OtherLayer", Vec3(0.0f), field, tuft).object().SetLayer(3);
    AddMesh("UnknownShader", Vec3(0.0f), MakeMaterial("grass"), tuft);
    const DrawList& list = Build();
    // The four tufts make one batch, and the other material, mesh and layer one each: 4 batches
    // with 4 + 3 = 7 instances. The other material uses the same shader, so batches go by the
    // material object and not by its shader name.
    EXPECT_EQ(list.instanceBatches, 4);
    EXPECT_EQ(list.instances, 7);
    EXPECT_EQ(MeshNames(list, list.cameras.at(0).opaque), Names{"UnknownShader"});
}

TEST_F(InstancedDrawTest, ALayoutNotReadyToDrawLeavesItsRenderersToThePlainWay) {
    Plant(2);
    // 0 is the index of the fixture's one layout, the value SetLayout returns for it.
    builder.batches().SetLayoutReady(0, false);
    const DrawList& list = Build();
    EXPECT_EQ(list.instances, 0);
    EXPECT_EQ(list.meshes.size(), 4u);
    builder.batches().SetLayoutReady(0, true);
    EXPECT_EQ(Build().instances, 4);
}

TEST_F(InstancedDrawTest, InstancesCarryTheirWorldMatrixThenTheirTint) {
    Plant(1);
    tufts[0]->color = Color(0.1f, 0.2f, 0.3f, 0.4f);
    Build();
    const InstanceCell& cell = OnlyBatch().cells.at(0);
    ASSERT_EQ(cell.values.size(), kFloats);
    const Mat4 world = tufts[0]->transform().localToWorldMatrix();
    // The matrix is read as 16 floats in storage order, which puts the translation in elements 12
    // to 14.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(cell.values[static_cast<size_t>(i)], (&world[0][0])[i]) << i;
    EXPECT_EQ(std::vector<float>(cell.values.begin() + 16, cell.values.end()),
              (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
}

// ---- Culling --------------------------------------------------------------------------------

TEST_F(InstancedDrawTest, ACameraListsOnlyTheCellsItsViewTouchesOnItsLayers) {
    Plant(10); // 2 units across, under the camera
    const DrawList& small = Build();
    const std::uint32_t near = small.cameras.at(0).cells.count;
    EXPECT_EQ(near, OnlyBatch().cells.size());
    Plant(10, Vec3(100, 0, 0)); // far to the side
    const DrawList& both = Build();
    EXPECT_EQ(both.cameras.at(0).cells.count, near) << "the far cells are culled";
    // Instances are counted over the whole batch, so the 100 far tufts are included although the
    // camera does not list their cells.
    EXPECT_EQ(both.instances, 200);
    // Clears bit 0, the layer the tufts are on, and leaves the other bits set.
    rt.scene().FindObjectOfType<Camera>()->SetCullingMask(~1u);
    EXPECT_EQ(Build().cameras.at(0).cells.count, 0u) << "the batch's layer is not the camera's";
}

// ---- What changed ----------------------------------------------------------------------------

TEST_F(InstancedDrawTest, ACellKnowsTheStretchOfItsValuesThatDiffersFromTheFrameBefore) {
    Plant(3, Vec3(1, 0, 1)); // 9 tufts in cell (0, 0, 0)
    Build();
    // This reference is held across the later builds, which relies on the cell being updated in
    // place. The one tuft that a case moves therefore stays inside the cell.
    const InstanceCell& cell = OnlyBatch().cells.at(0);
    EXPECT_TRUE(cell.changed);
    EXPECT_EQ(cell.changedFirst, 0u);
    EXPECT_EQ(cell.changedEnd, 9 * kFloats) << "a new cell is all new";

    Build();
    EXPECT_FALSE(cell.changed) << "nothing moved";

    struct Case {
        const char* name;
        std::function<void()> change;
        size_t first, end;
    };
    // Translation y is float 13 of an instance, so raising the fifth tuft changes float 4 × 20 +
    // 13 = 93 alone. The tint goes from white to red, so just green and blue differ, floats 37 and
    // 38. When the count changes, the stretch runs to the end of the new values: hiding the last
    // leaves 160 to 160, empty yet still a change, and hiding the first shifts the other seven
    // down, giving 12 to 140.
    const Case cases[] = {
        {"the fifth rises", [&] { tufts[4]->transform().SetPosition(Vec3(0.9f, 0.1f, 0.9f)); },
         4 * kFloats + 13, 4 * kFloats + 14},
        {"the second is tinted", [&] { tufts[1]->color = Color(1, 0, 0, 1); }, kFloats + 17, kFloats + 19},
        {"the last is hidden", [&] { tufts[8]->visible = false; }, 8 * kFloats, 8 * kFloats},
        // Every tuft has the same rotation and scale: the first float to differ is the next one's x.
        {"the first is hidden", [&] { tufts[0]->visible = false; }, 12, 7 * kFloats},
    };
    // The cases build on one another and are not undone, so their order matters: the last one
    // expects 7 tufts because the case before it had already hidden one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        Build();
        EXPECT_TRUE(cell.changed);
        EXPECT_EQ(cell.changedFirst, c.first);
        EXPECT_EQ(cell.changedEnd, c.end);
        EXPECT_EQ(cell.values.size(), cell.renderers.size() * kFloats);
        // A second build with nothing altered shows that a change is reported for one frame and
        // then cleared.
        Build();
        EXPECT_FALSE(cell.changed);
    }
}

TEST_F(InstancedDrawTest, ACellsBoxFollowsItsInstances) {
    Plant(1, Vec3(1, 0, 1)); // at (0.9, 0, 0.9)
    Build();
    const InstanceCell& cell = OnlyBatch().cells.at(0);
    // The tuft is 0.2 wide, so its box ends at about 0.9 + 0.1 = 1.0.
    EXPECT_LT(cell.bounds.max.x, 1.01f);
    const Vec3 along(1.8f, 0.0f, 1.0f); // the same cell, further along
    tufts[0]->transform().SetPosition(along);
    Build();
    EXPECT_GT(cell.bounds.max.x, 1.8f);
    EXPECT_TRUE(cell.bounds.Overlaps(Aabb{along, along}));
}

// ---- Layouts and what the backend frees --------------------------------------------------------

TEST_F(InstancedDrawTest, ANewLayoutOfTheSameNameOrALongUnusedBatchHandsItsBuffersBackToTheBackend) {
    InstanceBatches& batches = builder.batches();
    Plant(1);
    Build();
    batches.batches().front()->cells.at(0).backendBuffer = 7; // as a backend names its copy
    // Floats packed with the old layout no longer fit the new one, so replacing it drops the batch
    // and queues its buffer for release. TakeReleased empties that queue as it returns it, so a
    // buffer is handed over once.
    EXPECT_EQ(batches.SetLayout("instanced", {{InstanceValue::WorldMatrix, 4}}), 0) << "replaced in place";
    EXPECT_TRUE(batches.batches().empty());
    EXPECT_EQ(batches.TakeReleased(), std::vector<std::uint32_t>{7});
    EXPECT_TRUE(batches.TakeReleased().empty());
    EXPECT_EQ(Build().instances, 1);
    EXPECT_EQ(OnlyBatch().cells.at(0).values.size(), 16u) << "packed the new way";

    batches.batches().front()->cells.at(0).backendBuffer = 9;
    tufts[0]->object().SetActive(false);
    // The batch ages by frames, so each Build is closed by EndFrame, which is given the limit of
    // 8. Twenty rounds go well past it.
    for (int i = 0; i < 20; ++i) {
        Build();
        builder.EndFrame(8);
    }
    EXPECT_TRUE(batches.batches().empty()) << "unused for more than 8 frames";
    EXPECT_EQ(batches.TakeReleased(), std::vector<std::uint32_t>{9});
}

TEST(InstanceLayoutTest, AttributesMustTakeLocationsFourToFifteenWithoutSharingOne) {
    struct Case {
        const char* name;
        std::string shader;
        std::vector<InstanceAttribute> attributes;
        const char* error; ///< a part of the reason, or "" when they fit
    };
    // A matrix takes four locations in a row: from 13 it would need 13 to 16, one too many, and
    // from 4 it covers 4 to 7, so a tint at 6 collides with it.
    const Case cases[] = {
        {"a matrix and a tint", "grass", kMatrixAndTint, ""},
        {"nothing per instance", "grass", {}, ""},
        {"the last location", "grass", {{InstanceValue::Tint, 15}}, ""},
        {"a vertex location", "grass", {{InstanceValue::Tint, 3}}, "locations 4 to 15"},
        {"a matrix past the end", "grass", {{InstanceValue::WorldMatrix, 13}}, "locations 4 to 15"},
        {"a tint inside the matrix",
         "grass",
         {{InstanceValue::WorldMatrix, 4}, {InstanceValue::Tint, 6}},
         "share"},
        {"no name", "", kMatrixAndTint, "needs a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = CheckInstanceAttributes(c.shader, c.attributes);
        // The empty case needs its own comparison, because find("") succeeds on any text and would
        // let an unexpected error through.
        if (*c.error == '\0')
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_EQ(FloatsPerInstance(kMatrixAndTint), 20);
    // Bits 4 to 7 are the matrix and bit 9 is the tint; bit 8 stays clear for the unused location.
    EXPECT_EQ(LocationsUsed(kMatrixAndTint), 0b1011110000u);
}

} // namespace
} // namespace eng::test
