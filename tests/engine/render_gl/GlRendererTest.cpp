/*
 * Renders small scenes into a 128 × 96 off-screen frame and checks the pixels, the renderer's
 * statistics and the errors it reports. Most tests take the same path: cameras and meshes go into
 * the fixture's scene, Draw renders it and copies the frame into `pixels`, and At reads single
 * pixels from that copy. Each Draw replaces the copy and the statistics, so a value needed for a
 * later comparison has to be saved before the next Draw. The instanced tests first register a
 * shader and then plant grids of small boxes that share one mesh and one material. A few tests
 * restart the renderer on the same context, or do without the fixture.
 */
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/Screen.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextLabel.h"
#include "GlTestFixture.h"
#include "tests/common/PngPicture.h"
#include "tests/common/SoftSpotTexture.h"

#include <cmath>
#include <filesystem>
#include <GLES3/gl3.h>
#include <set>
#include <utility>

namespace eng::test {
namespace {

// The same blue in two forms, floats for a camera's clear colour and bytes for comparing pixels;
// if one changes, the other must follow.
const Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const Rgba kBlueRgb{0, 0, 255, 255};

// ---- Plain meshes ---------------------------------------------------------------------------

TEST_F(GlTest, BoxShowsItsColourInTheMiddleAndTheBackgroundElsewhere) {
    AddCamera(Vec3(0, 0, -10), kBlue);
    AddMesh(Box(Vec3(2.0f)), MakeMaterial("unlit", Color(1, 0, 0, 1)), Vec3(0.0f));
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {255, 0, 0, 255})) << At(kWidth / 2, kHeight / 2)[0];
    EXPECT_TRUE(Near(At(2, 2), kBlueRgb));
    EXPECT_TRUE(Near(At(kWidth - 3, kHeight - 3), kBlueRgb));
    EXPECT_EQ(renderer.stats().drawCalls, 1);
    // A box has six faces of two triangles each, so one box makes 12.
    EXPECT_EQ(renderer.stats().triangles, 12);
    EXPECT_EQ(renderer.stats().cameras, 1);
}

TEST_F(GlTest, BoxToTheRightOfTheCameraAppearsOnTheRightAndAboveAppearsAtTheTop) {
    AddCamera(Vec3(0, 0, -10), kBlue);
    AddMesh(Box(Vec3(1.0f)), MakeMaterial("unlit", Color(1, 0, 0, 1)), Vec3(3.0f, 0.0f, 0.0f));
    AddMesh(Box(Vec3(1.0f)), MakeMaterial("unlit", Color(0, 1, 0, 1)), Vec3(0.0f, 2.5f, 0.0f));
    Draw();
    // Compare with the camera's own projection, so picking and drawing agree.
    Camera* cam = rt.scene().FindObjectOfType<Camera>();
    // Screen points depend on the size the camera is told, so it must match the frame. They count
    // y up from the bottom while At counts rows down from the top, hence the flip below: y = 70 is
    // row 96 - 1 - 70 = 25.
    cam->SetScreenSize(kWidth, kHeight);
    const Vec3 red = cam->WorldToScreenPoint(Vec3(3, 0, 0));
    const Vec3 green = cam->WorldToScreenPoint(Vec3(0, 2.5f, 0));
    EXPECT_GT(red.x, kWidth / 2);
    EXPECT_GT(green.y, kHeight / 2);
    EXPECT_TRUE(Near(At(static_cast<int>(red.x), kHeight - 1 - static_cast<int>(red.y)), {255, 0, 0, 255}));
    EXPECT_TRUE(
        Near(At(static_cast<int>(green.x), kHeight - 1 - static_cast<int>(green.y)), {0, 255, 0, 255}));
}

TEST_F(GlTest, LitBoxIsShadedButKeepsItsHue) {
    AddCamera(Vec3(0, 0, -10), kBlue);
    AddMesh(Box(Vec3(2.0f)), MakeMaterial("lit", Color(1, 0, 0, 1)), Vec3(0.0f));
    Draw();
    const Rgba c = At(kWidth / 2, kHeight / 2);
    // How bright the box comes out is left to the lighting, so red gets only a lower bound. Green
    // and blue must stay near zero because the material has none of either.
    EXPECT_GT(c[0], 60);
    EXPECT_LT(c[1], 10);
    EXPECT_LT(c[2], 10);
}

TEST_F(GlTest, InactiveOrInvisibleRenderersAreNotDrawn) {
    AddCamera(Vec3(0, 0, -10), kBlue);
    MeshRenderer& a = AddMesh(Box(Vec3(2.0f)), MakeMaterial("unlit", Color(1, 0, 0, 1)), Vec3(0.0f));
    MeshRenderer& b = AddMesh(Box(Vec3(2.0f)), MakeMaterial("unlit", Color(0, 1, 0, 1)), Vec3(0.0f));
    // The two switches are separate, the object's active flag and the renderer's own `visible`.
    // Both boxes stand at the origin, so if either switch were ignored the middle pixel would turn
    // red or green.
    a.object().SetActive(false);
    b.visible = false;
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), kBlueRgb));
    EXPECT_EQ(renderer.stats().drawCalls, 0);
}

TEST_F(GlTest, TintAndTransparencyBlendOverWhatIsBehind) {
    AddCamera(Vec3(0, 0, -10), Color(0, 0, 0, 1));
    MeshRenderer& r = AddMesh(Box(Vec3(2.0f)), MakeMaterial("unlit", Color(1, 1, 1, 0.5f)), Vec3(0.0f));
    // The tint multiplies the material colour: white at alpha 0.5 becomes red at alpha 0.5, and
    // over black that gives 255 × 0.5, about 128.
    r.color = Color(1, 0, 0, 1);
    Draw();
    const Rgba c = At(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(c[0], 128, 8);
    EXPECT_LT(c[1], 5);
    // Near compares red, green and blue only, so alpha has to be checked by itself.
    EXPECT_EQ(c[3], 255) << "the frame stays opaque";
}

TEST_F(GlTest, MainTextureIsSampledWithItsOffsetAndReuploadedWhenItChanges) {
    AddCamera(Vec3(0, 0, -10), kBlue);
    auto tex = std::make_shared<Texture>();
    // Nearest filtering without mipmaps keeps the two texels from mixing, so each half of the quad
    // is one pure colour.
    tex->filter = TextureFilter::Nearest;
    tex->mipmaps = false;
    // Left texel red, right texel green.
    tex->SetPixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    auto mat = MakeMaterial("unlit", Color(1, 1, 1, 1));
    mat->SetTexture("_MainTex", tex);
    // A quad facing the camera (-z), uv 0..1 across it.
    MeshData quad;
    quad.positions = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    quad.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad.indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}; // both windings: seen from either side
    AddMesh(Mesh::FromData(quad), mat, Vec3(0.0f));

    Draw();
    const int y = kHeight / 2;
    EXPECT_TRUE(Near(At(kWidth / 2 - 10, y), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(kWidth / 2 + 10, y), {0, 255, 0, 255}));

    // A point at u = 0.25 now reads 0.75, the green texel, and one at 0.75 reads 1.25, which wraps
    // round to 0.25, the red one.
    mat->SetTextureOffset("_MainTex", Vec2(0.5f, 0.0f)); // halves swap (the texture repeats)
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2 - 10, y), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(kWidth / 2 + 10, y), {255, 0, 0, 255}));

    // The offset of 0.5 is still set, so the halves stay swapped: the new left texel, white, shows
    // on the right.
    tex->SetPixels(2, 1, {255, 255, 255, 255, 0, 0, 0, 255}); // new version: uploaded again
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2 - 10, y), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(kWidth / 2 + 10, y), {255, 255, 255, 255}));
}

TEST_F(GlTest, ATexturesClearTexelsShowWhatIsBehindWhateverTheMaterialsAlpha) {
    // A dark round spot over a green wall, as a soft shadow is drawn: the spot's middle darkens
    // the wall, its clear rim and corners leave it as it is, with an opaque material colour too.
    struct Case {
        const char* name;
        float materialAlpha;
    };
    for (const Case c : {Case{"opaque colour", 1.0f}, Case{"see-through colour", 0.8f}}) {
        SCOPED_TRACE(c.name);
        // Both cases run in one scene, so the camera and meshes of the first must go before the
        // second is built. The loop walks a copy of the root list, because destroying an object
        // may change the list itself.
        for (Transform* root : std::vector<Transform*>(rt.scene().roots()))
            rt.scene().DestroyImmediate(root->object());
        AddCamera(Vec3(0, 0, -10), kBlue);
        AddMesh(Box(Vec3(20, 20, 0.1f)), MakeMaterial("unlit", Color(0, 1, 0, 1)), Vec3(0, 0, 2));
        const std::shared_ptr<Texture> tex = mf::test::SoftSpotTexture();
        auto mat = MakeMaterial("unlit", Color(0.03f, 0.07f, 0.02f, c.materialAlpha));
        mat->SetTexture("_MainTex", tex);
        // A square facing the camera, uv 0..1 across it, in front of the wall.
        MeshData quad;
        quad.positions = {{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}};
        quad.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        quad.indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
        AddMesh(Mesh::FromData(quad), mat, Vec3(0.0f));
        Draw();
        Camera* cam = rt.scene().FindObjectOfType<Camera>();
        cam->SetScreenSize(kWidth, kHeight);
        // Sample points are given in world units on the square and projected by the camera, so
        // they stay right if the view changes.
        const auto pixel = [&](const Vec3& world) {
            const Vec3 s = cam->WorldToScreenPoint(world);
            return At(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
        };
        const Rgba middle = pixel(Vec3(0.0f)), corner = pixel(Vec3(2.8f, 2.8f, 0.0f));
        // The limit is 25.5 for alpha 1.0 and 255 × 0.28 = 71.4 for alpha 0.8. Where the texture
        // is fully opaque, alpha 0.8 leaves 51 of the wall's green and adds about 14 of the
        // material's own, 65 in all, so the factor 0.9 leaves just enough room.
        EXPECT_LT(middle[1], 255 * (1.0f - 0.9f * c.materialAlpha)) << "the spot darkens the wall";
        EXPECT_TRUE(Near(corner, {0, 255, 0, 255})) << "a clear corner shows the wall: " << corner[1];
        EXPECT_TRUE(Near(pixel(Vec3(2.95f, 0.0f, 0.0f)), {0, 255, 0, 255}, 12)) << "so does the rim";
    }
}

// ---- Cameras --------------------------------------------------------------------------------

struct CameraOrderCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    float fullDepth;  ///< depth of the full-screen blue camera
    float rightDepth; ///< depth of the red camera covering the right half
    // Expected colours 10 pixels in from the left and the right edge, at half height.
    Rgba left;
    Rgba right;
};

// Joins the GL fixture with a case value; every case gets its own context, renderer and empty
// scene.
class CameraOrderTest : public GlTest, public ::testing::WithParamInterface<CameraOrderCase> {};

TEST_P(CameraOrderTest, HigherDepthDrawsLaterInItsViewport) {
    const CameraOrderCase& c = GetParam();
    AddCamera(Vec3(0, 0, -10), kBlue, c.fullDepth);
    Camera& right = AddCamera(Vec3(0, 0, -10), Color(1, 0, 0, 1), c.rightDepth);
    // The rectangle starts at half the width and is half as wide, so column 10 lies outside it and
    // column 118 inside.
    right.SetRect(Vec4(0.5f, 0.0f, 0.5f, 1.0f));
    Draw();
    EXPECT_TRUE(Near(At(10, kHeight / 2), c.left));
    EXPECT_TRUE(Near(At(kWidth - 10, kHeight / 2), c.right));
    EXPECT_EQ(renderer.stats().cameras, 2);
}

// With depth 2 the full-screen camera draws after the red one at 1, and as it clears the whole
// frame to blue, nothing red is left on the right.
INSTANTIATE_TEST_SUITE_P(
    Depths, CameraOrderTest,
    ::testing::Values(CameraOrderCase{"RightOnTop", 0.0f, 1.0f, kBlueRgb, {255, 0, 0, 255}},
                      CameraOrderCase{"FullOnTop", 2.0f, 1.0f, kBlueRgb, kBlueRgb}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlTest, DepthOnlyClearKeepsTheColourOfTheCameraBelow) {
    AddCamera(Vec3(0, 0, -10), kBlue, 0.0f);
    Camera& overlay = AddCamera(Vec3(0, 0, -10), Color(1, 0, 0, 1), 1.0f);
    // With only depth cleared, the overlay's red clear colour must not appear. The overlay has no
    // mesh to draw either, so the blue from the first camera has to come through.
    overlay.clearFlags = CameraClearFlags::Depth;
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), kBlueRgb));
}

TEST_F(GlTest, CamerasDrawInTheOrderPickingUsesEvenWithADepthThatIsNotANumber) {
    // A depth that is not a number counts as 0, so the camera made first draws after (over) the
    // one at -1, as CameraRegistry orders them for picking too.
    Camera& broken = AddCamera(Vec3(0, 0, -10), Color(1, 0, 0, 1), std::nanf(""));
    AddCamera(Vec3(0, 0, -10), kBlue, -1.0f);
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {255, 0, 0, 255}));
    // The last camera in the list is the one on top, so it must be the same camera whose colour
    // won the pixel above.
    EXPECT_EQ(CameraRegistry::AllByDepth(rt.scene()).back(), &broken);
}

// ---- Instanced shaders ----------------------------------------------------------------------

class InstancedTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be looked up here;
        // otherwise the lines below would use a renderer that was never started.
        if (IsSkipped()) return;
        ASSERT_TRUE(renderer.RegisterInstancedShader(TestInstancedShader())) << renderer.lastError();
        field = MakeMaterial("instanced", Color(0.2f, 0.9f, 0.2f, 1.0f));
        MeshDesc d;
        d.primitive = MeshPrimitive::Box;
        d.size = Vec3(0.18f, 0.5f, 0.18f);
        // Half the box's height, which puts its foot at y = 0, so a tuft stands on its object's
        // position.
        d.center = Vec3(0.0f, 0.25f, 0.0f);
        tuft = Mesh::Build(d);
        // Looking straight down on the field.
        Camera& cam = AddCamera(Vec3(0, 12, 0), Color(0.3f, 0.2f, 0.1f, 1));
        cam.transform().SetEulerAngles(Vec3(90, 0, 0));
        camera = &cam;
    }

    /// side × side instances 0.2 apart, centred on `centre`; returns the cells they fill (cells of
    /// the default 2 units).
    int Plant(int side, Vec3 centre = Vec3(0.0f)) {
        std::set<std::pair<int, int>> cells;
        for (int i = 0; i < side * side; ++i) {
            // The remainder counts along x and the quotient along z. For side 32 and centre 0 the
            // offsets run from -16 × 0.2 = -3.2 to 15 × 0.2 = 3.0.
            const float x = centre.x + (static_cast<float>(i % side) - side / 2.0f) * 0.2f;
            const float z = centre.z + (static_cast<float>(i / side) - side / 2.0f) * 0.2f;
            AddMesh(tuft, field, Vec3(x, 0, z), "Tuft");
            // Cells go on below zero, so this needs floor: x = -0.2 belongs to cell -1, while a
            // plain cast would put it in cell 0 beside x = 0.2. The 2 must equal the renderer's
            // cell size, or the draw calls worked out from this count will be wrong.
            cells.insert({static_cast<int>(std::floor(x / 2.0f)), static_cast<int>(std::floor(z / 2.0f))});
        }
        return static_cast<int>(cells.size());
    }

    // Finds tufts by the name Plant gives them, so a mesh added under another name is left out.
    std::vector<Object*> Tufts() {
        std::vector<Object*> tufts;
        for (Transform* t : rt.scene().roots())
            if (t->object().name() == "Tuft") tufts.push_back(&t->object());
        return tufts;
    }

    // Shared by all that Plant adds; one mesh with one material is what makes them a single batch.
    std::shared_ptr<Material> field;
    std::shared_ptr<Mesh> tuft;
    // Owned by the scene; kept so that a test can move the view after SetUp.
    Camera* camera = nullptr;
};

TEST_F(InstancedTest, ThousandInstancesAreOneDrawPerCell) {
    const int cells = Plant(32);                                                        // 1,024 in view
    AddMesh(Box(Vec3(0.5f)), MakeMaterial("unlit", Color(1, 0, 0, 1)), Vec3(20, 0, 0)); // off screen
    Draw();
    const RenderStats& s = renderer.stats();
    EXPECT_EQ(s.instances, 1024);
    EXPECT_EQ(s.instancesDrawn, 1024);
    EXPECT_EQ(s.instanceBatches, 1);
    // A grid from -3.2 to 3.0 touches four cells on each axis, 16 in all, so 17 calls are
    // expected. The box adds its call and its 12 triangles although it is outside the view.
    EXPECT_EQ(s.drawCalls, cells + 1) << "one per cell of instances, one for the box";
    EXPECT_EQ(s.triangles, 1024 * 12 + 12);
    const Rgba c = At(kWidth / 2, kHeight / 2);
    // The ground has more red than green, 77 against 51, so a clear lead of green can only come
    // from a tuft.
    EXPECT_GT(c[1], c[0] + 40) << "green instances in the middle";
    EXPECT_TRUE(Near(At(2, 2), {77, 51, 26, 255}, 8)) << "ground colour outside the field";
}

TEST_F(InstancedTest, OnlyTheCellsInViewAreDrawn) {
    Plant(10); // 100 under the camera
    Draw();
    // Held by value, so that the next Draw cannot change the numbers compared below.
    const RenderStats small = renderer.stats();
    Plant(150); // 22,500 more, 30 units across: most lie outside the view
    Draw();
    const RenderStats large = renderer.stats();
    EXPECT_EQ(small.instancesDrawn, 100);
    EXPECT_EQ(large.instances, 22600);
    // The camera sees about 18 × 14 units of ground: about a third of the field, by whole cells.
    EXPECT_LT(large.instancesDrawn, large.instances / 2);
    // The view covers about 252 of the field's 900 square units, 28 percent or some 6,300 tufts.
    // Whole cells round that up, and the limits of 3,766 and 11,300 leave room for how cells fall
    // along the edge of the view.
    EXPECT_GT(large.instancesDrawn, large.instances / 6);
    EXPECT_EQ(large.triangles, static_cast<std::int64_t>(large.instancesDrawn) * 12);

    camera->transform().SetPosition(Vec3(100, 12, 0)); // looking at bare ground
    Draw();
    // The field ends near x = 15, far from the new view, and a batch with no cell in view must not
    // cost even an empty draw call.
    EXPECT_EQ(renderer.stats().instancesDrawn, 0);
    EXPECT_EQ(renderer.stats().drawCalls, 0);
}

TEST_F(InstancedTest, HiddenInstancesAreNotDrawnAndEachMaterialIsItsOwnBatch) {
    Plant(4);
    auto other = MakeMaterial("instanced", Color(0.9f, 0.9f, 0.2f, 1));
    // Keeps the default name "Mesh", so Tufts() does not list it and the two tufts hidden below
    // both belong to `field`.
    AddMesh(tuft, other, Vec3(1, 0, 1));
    std::vector<Object*> tufts = Tufts();
    tufts[0]->SetActive(false);
    tufts[1]->SetActive(false);
    Draw();
    // 16 planted, less 2 hidden, plus the one with the other material; hidden tufts are missing
    // from the total as well as from the drawn count.
    EXPECT_EQ(renderer.stats().instances, 15);
    EXPECT_EQ(renderer.stats().instancesDrawn, 15);
    // The mesh is the same for all of them, so it is the second material alone that makes the
    // second batch.
    EXPECT_EQ(renderer.stats().instanceBatches, 2);
}

TEST_F(InstancedTest, TheGpuGetsOnlyWhatChanged) {
    Plant(32); // 1,024: 64 bytes of matrix and 16 of tint each, at most 100 to a cell
    constexpr std::int64_t kBytesPerInstance = 80;
    Draw();
    EXPECT_EQ(renderer.stats().instanceBytesUploaded, 1024 * kBytesPerInstance)
        << "the first frame sends all";
    // A copy, because Draw reuses `pixels`; later frames are compared with this one byte for byte.
    const std::vector<std::uint8_t> full = pixels;
    Draw();
    EXPECT_EQ(renderer.stats().instanceBytesUploaded, 0) << "a steady frame sends nothing";
    EXPECT_EQ(pixels, full);

    // The list is a temporary, but the object belongs to the scene, so the reference outlasts it.
    Object& hidden = *Tufts()[500];
    hidden.SetActive(false); // as a cut tuft's model is
    Draw();
    const std::int64_t afterHiding = renderer.stats().instanceBytesUploaded;
    EXPECT_GT(afterHiding, 0);
    // At 0.2 apart a 2-unit cell holds at most 10 × 10 tufts, or 8,000 bytes. Sending the whole
    // cell again is allowed, sending the full 81,920 bytes is not.
    EXPECT_LE(afterHiding, 100 * kBytesPerInstance) << "no more than the instances of its cell";
    EXPECT_EQ(renderer.stats().instancesDrawn, 1023);
    Draw();
    EXPECT_EQ(renderer.stats().instanceBytesUploaded, 0);

    hidden.SetActive(true); // as a reset stands it again
    Draw();
    EXPECT_GT(renderer.stats().instanceBytesUploaded, 0);
    EXPECT_LE(renderer.stats().instanceBytesUploaded, 100 * kBytesPerInstance);
    EXPECT_EQ(pixels, full) << "the same picture as before the change";

    hidden.GetComponent<MeshRenderer>()->color = Color(0.5f, 0.4f, 0.3f, 0.9f); // a tint is instance data too
    Draw();
    // Four floats of 4 bytes; the matrix did not change, so its 64 bytes must not go along.
    EXPECT_EQ(renderer.stats().instanceBytesUploaded, 16) << "just that instance's tint";
}

TEST_F(InstancedTest, DeclaredMaterialPropertiesReachTheShader) {
    Plant(32);
    Draw();
    const Rgba unset = At(kWidth / 2, kHeight / 2);
    // The shader declares "_Shade" with a fallback of 1 and multiplies its colour by it, so a
    // tuft's green falls from about 230 to about 115.
    field->SetFloat("_Shade", 0.5f);
    Draw();
    const Rgba half = At(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(half[1], unset[1] / 2, 3) << "the fallback is 1, the property halves it";
    EXPECT_EQ(renderer.stats().instanceBytesUploaded, 0) << "a uniform is not instance data";
}

TEST_F(InstancedTest, AFaultyShaderIsRefusedAndItsRenderersAreDrawnThePlainWay) {
    InstancedShader overlapping = TestInstancedShader();
    overlapping.name = "overlapping";
    // A matrix takes four attribute locations, one for each column, here 4 to 7, so a tint at 7
    // collides with the last column.
    overlapping.instanceAttributes = {{InstanceValue::WorldMatrix, 4}, {InstanceValue::Tint, 7}};
    EXPECT_FALSE(renderer.RegisterInstancedShader(overlapping));
    InstancedShader outOfRange = TestInstancedShader();
    outOfRange.name = "outOfRange";
    // From 13 the matrix would reach location 16, while OpenGL ES 3.0 promises only 16 locations,
    // 0 to 15.
    outOfRange.instanceAttributes = {{InstanceValue::WorldMatrix, 13}};
    EXPECT_FALSE(renderer.RegisterInstancedShader(outOfRange));
    InstancedShader broken = TestInstancedShader();
    broken.name = "broken";
    // The attribute layout is left as it was, so this one has to be refused when its source fails
    // to compile.
    broken.vertexSource = "#version 300 es\nthis is not a shader";
    EXPECT_FALSE(renderer.RegisterInstancedShader(broken));
    EXPECT_FALSE(renderer.lastError().empty());

    // The material now names a shader that was refused, so the 8 × 8 tufts must fall back to plain
    // drawing and not vanish.
    field->shader = "broken";
    Plant(8);
    Draw();
    EXPECT_EQ(renderer.stats().instances, 0);
    EXPECT_EQ(renderer.stats().meshRenderers, 64) << "drawn as plain meshes instead";
}

TEST_F(GlTest, AnErrorLeftOnTheContextDoesNotStopARestartOfTheRenderer) {
    // As after a lost context given back: errors pending from before the renderer's Init.
    renderer.Shutdown();
    // GL keeps an error until glGetError fetches it, so both calls leave one waiting on the
    // context, which outlives the renderer's Shutdown. An Init that took them for its own failure
    // would return false here.
    glActiveTexture(0); // GL_INVALID_ENUM
    glLineWidth(-1.0f); // GL_INVALID_VALUE
    ASSERT_TRUE(renderer.Init()) << renderer.lastError();
    AddCamera(Vec3(0, 0, -10), kBlue);
    AddMesh(Box(Vec3(2.0f)), MakeMaterial("unlit", Color(1, 0, 0, 1)), Vec3(0.0f));
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {255, 0, 0, 255}));
}

TEST_F(InstancedTest, RegistrationsOutliveARestartOfTheRenderer) {
    Plant(8);
    // The shader is not registered again after this, so drawing 64 instances shows that the
    // renderer remembered it and built it anew in Init.
    renderer.Shutdown();
    ASSERT_TRUE(renderer.Init()) << renderer.lastError();
    Draw();
    EXPECT_EQ(renderer.stats().instancesDrawn, 64);
}

// ---- Post-processing ------------------------------------------------------------------------

TEST_F(GlTest, VignetteDarkensTheCornersOnlyWhileEnabled) {
    AddCamera(Vec3(0, 0, -10), Color(1, 1, 1, 1));
    auto profile = std::make_shared<PostProcessProfile>();
    renderer.SetPostProcessProfile(profile);
    Draw();
    // Taken with an empty profile in place; a vignette that is disabled or has no strength must
    // give exactly this pixel back.
    const Rgba plainCorner = At(0, 0);
    // Refers to the effect inside the profile, so changes made through it take effect at the next
    // Draw without setting the profile again.
    Vignette& v = profile->AddVignette();
    v.intensity = 0.8f;
    Draw();
    EXPECT_LT(At(0, 0)[0], plainCorner[0] - 80);
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {255, 255, 255, 255}, 4)) << "the centre stays";
    // The scene has no mesh, so the one call counted is the vignette's own.
    EXPECT_EQ(renderer.stats().drawCalls, 1);
    v.enabled = false;
    Draw();
    EXPECT_EQ(At(0, 0), plainCorner);
    v.enabled = true;
    v.intensity = 0.0f;
    Draw();
    EXPECT_EQ(At(0, 0), plainCorner);
}

// ---- A wide screen ----------------------------------------------------------------------------

TEST_F(GlTest, AWideScreenDrawsEverythingInItsCentredColumnAndClearsTheBarsBeside) {
    RendererConfig config;
    config.barColor = Color(0, 1, 0, 1);
    // The bar colour is handed over in Init, so the renderer that SetUp started has to be shut
    // down first.
    renderer.Shutdown();
    ASSERT_TRUE(renderer.Init(config));
    // 128 × 96 at most 3:4 wide: a column of 72 pixels from x = 28, bars of 28 either side.
    Screen screen(kWidth, kHeight);
    screen.SetWidestAspect(0.75f);
    // The runtime keeps a pointer to this local object and outlives it, so the service must be
    // taken back before the test ends.
    rt.SetService<Screen>(&screen);
    Camera& cam = AddCamera(Vec3(0, 0, -10), kBlue);
    AddMesh(Box(Vec3(2.0f)), MakeMaterial("unlit", Color(1, 0, 0, 1)), Vec3(0.0f));
    auto profile = std::make_shared<PostProcessProfile>();
    Vignette& vignette = profile->AddVignette();
    vignette.intensity = 0.8f;
    renderer.SetPostProcessProfile(profile);
    Object& o = rt.scene().Create("Label");
    o.transform().SetPosition(Vec3(20, 48, 0)); // overlay pixels from the column's bottom-left
    TextLabel& label = o.AddComponent<TextLabel>();
    label.screenSpace = true;
    label.fontSize = 20.0f;
    label.color = Color(1, 1, 1, 1);
    label.SetText("88");
    Draw();

    const Rgba green{0, 255, 0, 255};
    // The bars are the bar colour alone, corners too: neither the vignette nor the label is there.
    EXPECT_EQ(CountDiffering(0, 0, 28, kHeight, green), 0);
    EXPECT_EQ(CountDiffering(100, 0, kWidth, kHeight, green), 0);
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {255, 0, 0, 255})) << "the box in the middle";
    // Plain blue is 255 here, so the corner is darkened by more than 80. It is the column's corner
    // and not the frame's, so the vignette has to be fitted to the column.
    EXPECT_LT(At(28, 0)[2], 175) << "the vignette darkens the column's own corners";
    // What the camera says is where the box is drawn: picking and drawing agree.
    const Vec3 edge = cam.WorldToScreenPoint(Vec3(0.95f, 0.0f, -1.0f));
    EXPECT_TRUE(Near(At(static_cast<int>(edge.x), kHeight - 1 - static_cast<int>(edge.y)), {255, 0, 0, 255}));
    EXPECT_EQ(renderer.stats().cameras, 1);
    // Without the vignette the background is plain blue again, so the column's first and last
    // pixels can be compared exactly.
    vignette.enabled = false;
    Draw();
    const int row = kHeight / 2 + 20; // below the box and the label
    EXPECT_TRUE(Near(At(27, row), green) && Near(At(28, row), kBlueRgb)) << "the column starts at x = 28";
    EXPECT_TRUE(Near(At(99, row), kBlueRgb) && Near(At(100, row), green)) << "and ends at x = 99";
    // The label's x of 20 counts from the column's left edge, which puts it at 28 + 20 = 48 in the
    // frame.
    EXPECT_GT(CountDiffering(28, 38, 54, 58, kBlueRgb), 30)
        << "the label 20 pixels into the column, left of the box";

    screen.SetWidestAspect(0.0f); // fills again: no bars
    Draw();
    // The green of a bar would be 255 off in two channels, so even this wide tolerance tells it
    // from the camera's blue.
    EXPECT_TRUE(Near(At(2, kHeight / 2 - 20), kBlueRgb, 90));
    rt.SetService<Screen>(nullptr);
}

// ---- Read-back ------------------------------------------------------------------------------

TEST_F(GlTest, ScreenshotIsAReadablePngOfTheFrameTopRowFirst) {
    AddCamera(Vec3(0, 0, -10), kBlue);
    // Red box high in the view, so the image's top rows differ from its bottom rows.
    AddMesh(Box(Vec3(3.0f, 1.0f, 1.0f)), MakeMaterial("unlit", Color(1, 0, 0, 1)), Vec3(0, 4.5f, 0));
    Draw();
    const auto path =
        std::filesystem::temp_directory_path() /
        ("mowforge_shot_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
    ASSERT_TRUE(renderer.SaveScreenshot(path)) << renderer.lastError();
    const mf::test::PngPicture png(path);
    EXPECT_EQ(png.width, kWidth);
    EXPECT_EQ(png.height, kHeight);
    // `pixels` also starts with the top row, so the file has to hold the same bytes in the same
    // order.
    EXPECT_EQ(png.rgba, pixels);
    const auto at = [&](int x, int y) {
        const auto p = png.At(x, y);
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(Near(at(kWidth / 2, 12), {255, 0, 0, 255})) << "the box is near the top";
    EXPECT_TRUE(Near(at(kWidth / 2, kHeight - 12), kBlueRgb));
    std::filesystem::remove(path);
}

TEST_F(GlTest, ScreenshotFailsCleanlyBeforeAFrameOrIntoAMissingFolder) {
    // The renderer is running but nothing has been drawn yet, so there is no frame to save.
    EXPECT_FALSE(renderer.SaveScreenshot(std::filesystem::temp_directory_path() / "never.png"));
    AddCamera(Vec3(0, 0, -10), kBlue);
    Draw();
    EXPECT_FALSE(renderer.SaveScreenshot("/nonexistent-dir/for/sure/shot.png"));
    EXPECT_FALSE(renderer.lastError().empty());
}

// There is no context here, so Render and ReadPixels must give up before any GL call. This also
// runs on machines where the fixture's tests are skipped.
TEST(GlRendererWithoutContext, RenderBeforeInitDrawsNothingAndReadsNothing) {
    GlRenderer r;
    Runtime rt;
    r.Render(rt.scene(), 64, 64);
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    EXPECT_FALSE(r.initialized());
    EXPECT_FALSE(r.ReadPixels(w, h, px));
    EXPECT_EQ(r.stats().drawCalls, 0);
}

TEST(OffscreenContextTest, RefusesABadSizeAndResizes) {
    OffscreenContext ctx;
    EXPECT_FALSE(ctx.Create(0, 10));
    EXPECT_FALSE(ctx.valid());
    // The refused size above must leave the object usable for a second Create. This size is valid,
    // so a failure here is taken to mean that the machine offers no context.
    if (!ctx.Create(16, 8)) GTEST_SKIP() << "no off-screen GL context: " << ctx.error();
    EXPECT_EQ(ctx.framebufferWidth(), 16);
    EXPECT_TRUE(ctx.Resize(40, 30));
    EXPECT_EQ(ctx.framebufferWidth(), 40);
    EXPECT_EQ(ctx.framebufferHeight(), 30);
    // A refused resize must not cost the context the framebuffer it already has.
    EXPECT_FALSE(ctx.Resize(-1, 30));
    EXPECT_NE(ctx.framebuffer(), 0u);
}

} // namespace
} // namespace eng::test

namespace eng::test {
namespace {

TEST_F(GlTest, CamerasDrawOnlyTheLayersOfTheirMask) {
    Camera& world = AddCamera(Vec3(0, 0, -10), kBlue);
    // Bit 5 stands for layer 5. This mask has every bit but that one and the overlay's has that
    // one alone, so no layer is drawn by both cameras.
    world.SetCullingMask(~(1u << 5));
    MeshRenderer& ui = AddMesh(Box(Vec3(2.0f)), MakeMaterial("unlit", Color(1, 0, 0, 1)), Vec3(0.0f));
    ui.object().SetLayer(5);
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), kBlueRgb)) << "the world camera leaves the interface out";
    Camera& overlay = AddCamera(Vec3(0, 0, -10), kBlue, 1.0f);
    overlay.SetCullingMask(1u << 5);
    overlay.clearFlags = CameraClearFlags::Depth;
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {255, 0, 0, 255}))
        << "the interface camera draws it on top";
}

} // namespace
} // namespace eng::test
