/*
 * Turns small scenes into draw lists and checks both what the lists hold and the order in which
 * they are played. The tests fill the fixture's scene, call Build() and read the result: each
 * camera holds ranges, a first index and a count, into lists of meshes, labels, bursts and lines
 * that all cameras share, while screen-space labels have an overlay range of their own. Where
 * order across kinds matters, PlayDrawList() runs the list into a RecordingBackend, whose step
 * names are compared. Settings passed to Build() bring in the reference height, the post-process
 * profile and the debug shapes; some tests set the text scale or the debug shapes on the runtime
 * instead.
 */
#include "DrawTestScene.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/ShaderProperty.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel3D.h"
#include "engine/ui/TextScale.h"
#include "tests/common/SoftSpotTexture.h"

#include <cmath>
#include <functional>

namespace eng::test {
namespace {

// ---- The frame's order ----------------------------------------------------------------------

TEST_F(DrawTest, AFramePlaysCameraByCameraThenTheVignetteAndTheOverlayOnTop) {
    // Front is created first but has the larger order value, so the expected steps, Back before
    // Front, can only come from sorting the cameras by that value.
    AddCamera("Front", Vec3(0, 0, -10), 1.0f);
    AddCamera("Back", Vec3(0, 0, -10), 0.0f);
    // Glass is added before Wall and stands nearer, yet must be played after it: blended meshes
    // come after the opaque ones, between the blend steps.
    AddMesh("Glass", Vec3(0, 0, 0), MakeMaterial("lit", 0.5f));
    AddMesh("Wall", Vec3(0, 0, 4));
    AddLabel<TextLabel3D>("Price", Vec3(0, 1, 0), "$5");
    // The screen-space flag takes this label out of both cameras' lists, so it is played once for
    // the frame and not once per camera.
    AddLabel("Money", Vec3(10, 10, 0), "$100").screenSpace = true;
    PostProcessProfile profile;
    profile.AddVignette().intensity = 0.5f;

    RecordingBackend backend;
    PlayDrawList(Build({0.0f, &profile}), backend);
    const Names perCamera = {"mesh Wall", "blend", "mesh Glass", "end blend", "label Price"};
    Names expected = {"frame", "camera Back"};
    expected.insert(expected.end(), perCamera.begin(), perCamera.end());
    expected.push_back("camera Front");
    expected.insert(expected.end(), perCamera.begin(), perCamera.end());
    expected.insert(expected.end(), {"vignette", "overlay Money", "end"});
    EXPECT_EQ(backend.steps, expected);
}

TEST_F(DrawTest, AFrameWithoutACameraShowsBlackAndStillDrawsTheOverlay) {
    AddMesh("Wall", Vec3(0, 0, 4));
    AddLabel("Money", Vec3(10, 10, 0), "$100").screenSpace = true;
    RecordingBackend backend;
    PlayDrawList(Build(), backend);
    // Wall leaves no step, since meshes are played only as part of a camera; the black step stands
    // where the cameras would be.
    EXPECT_EQ(backend.steps, (Names{"frame", "black", "overlay Money", "end"}));
}

TEST_F(DrawTest, OpaqueMeshesKeepTheScenesOrderParentsBeforeTheirChildren) {
    AddCamera("Camera", Vec3(0, 0, -10));
    // The depths along the view are deliberately out of order, so sorting by distance, in either
    // direction, would not give the expected names.
    MeshRenderer& first = AddMesh("First", Vec3(0, 0, 9));
    AddMesh("FirstChildA", Vec3(0, 0, 1), nullptr, nullptr, &first.transform());
    AddMesh("FirstChildB", Vec3(0, 0, 5), nullptr, nullptr, &first.transform());
    AddMesh("Second", Vec3(0, 0, 0));
    const DrawList& list = Build();
    ASSERT_EQ(list.cameras.size(), 1u);
    EXPECT_EQ(MeshNames(list, list.cameras[0].opaque),
              (Names{"First", "FirstChildA", "FirstChildB", "Second"}));
}

TEST_F(DrawTest, SeeThroughMeshesGoFarToNearAsEachCameraSeesThem) {
    AddCamera("LookingUpZ", Vec3(0, 0, -10), 0.0f);
    AddCamera("LookingDownZ", Vec3(0, 0, 10), 1.0f, Vec3(0, 180, 0));
    const auto glass = MakeMaterial("lit", 0.5f);
    // Seen from z = -10, High, Middle and Low are 13, 10 and 7 units away; from z = 10 the
    // distances are 7, 10 and 13, so the order reverses. The creation order, Middle first, matches
    // neither camera.
    AddMesh("Middle", Vec3(0, 0, 0), glass);
    AddMesh("High", Vec3(0, 0, 3), glass);
    AddMesh("Low", Vec3(0, 0, -3), glass);
    const DrawList& list = Build();
    ASSERT_EQ(list.cameras.size(), 2u);
    EXPECT_EQ(MeshNames(list, list.cameras[0].transparent), (Names{"High", "Middle", "Low"}));
    EXPECT_EQ(MeshNames(list, list.cameras[1].transparent), (Names{"Low", "Middle", "High"}));
    EXPECT_EQ(list.cameras[0].opaque.count, 0u);
}

// ---- What is drawn the plain way, and how ------------------------------------------------

TEST_F(DrawTest, AMeshIsBlendedWhenAnyOfItsColoursOrItsTextureLetsThrough) {
    // One of the cases captures this by reference, so it must be declared before the table and
    // outlive it.
    const std::shared_ptr<Texture> cutOut = mf::test::SoftSpotTexture();

    struct Case {
        const char* name;
        std::function<void(MeshRenderer&)> make;
        bool transparent;
    };
    const Case cases[] = {
        {"opaque", [](MeshRenderer&) {}, false},
        {"see-through material", [](MeshRenderer& r) { r.materials[0] = MakeMaterial("lit", 0.5f); }, true},
        {"see-through tint", [](MeshRenderer& r) { r.color.a = 0.5f; }, true},
        {"see-through inline shape",
         [](MeshRenderer& r) {
             // With the mesh removed, the inline shape is what gets drawn, and the alpha of 0.4 in
             // its own description is what makes it blended.
             r.mesh = {};
             MeshDesc d;
             d.primitive = MeshPrimitive::Box;
             d.color = Color(1, 1, 1, 0.4f);
             r.shape = SharedMeshDesc(d);
         },
         true},
        {"clear texels under an opaque colour",
         [&](MeshRenderer& r) {
             // The material's colour stays opaque here, so only the alpha in the texture can turn
             // the result to blended.
             auto m = MakeMaterial("unlit");
             m->SetTexture("_MainTex", cutOut);
             r.materials[0] = m;
         },
         true},
        {"no material", [](MeshRenderer& r) { r.materials.clear(); }, false},
    };
    AddCamera("Camera", Vec3(0, 0, -10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderer& r = AddMesh(c.name, Vec3(0.0f));
        c.make(r);
        const DrawList& list = Build();
        ASSERT_EQ(list.meshes.size(), 1u);
        EXPECT_EQ(list.meshes[0].transparent, c.transparent);
        // Each case needs the scene back to the camera alone, or the count of one mesh would fail
        // on the next round. The reference r is dead after this line.
        rt.scene().DestroyImmediate(r.object());
    }
}

TEST_F(DrawTest, AMeshCarriesItsMatrixColourTextureScaleAndLighting) {
    auto mat = MakeMaterial("unlit", 0.8f);
    // Replaces the whole material colour, alpha included, so the only see-through factor left is
    // the button's disabled look.
    mat->color = Color(0.5f, 1.0f, 1.0f, 1.0f);
    mat->SetTextureScale(PropertyToId("_MainTex"), Vec2(2, 3));
    mat->SetTextureOffset(PropertyToId("_MainTex"), Vec2(0.25f, 0.5f));
    MeshRenderer& r = AddMesh("Button", Vec3(1, 2, 3), mat);
    r.color = Color(1.0f, 0.5f, 1.0f, 1.0f);
    Button& button = r.object().AddComponent<Button>();
    button.SetInteractable(false); // its disabled look: 0.78 grey, half see-through
    const MeshDraw& m = Build().meshes.at(0);
    EXPECT_EQ(m.model, r.transform().localToWorldMatrix());
    // The drawn colour is the product of material, renderer tint and button look: red is 0.5 * 1 *
    // 0.78 and green is 1 * 0.5 * 0.78, both 0.39, while alpha is 1 * 1 * 0.5. Halving a different
    // channel in material and tint shows that both are applied.
    EXPECT_FLOAT_EQ(m.color.r, 0.5f * 0.78f);
    EXPECT_FLOAT_EQ(m.color.g, 0.5f * 0.78f);
    EXPECT_FLOAT_EQ(m.color.a, 0.5f);
    EXPECT_TRUE(m.transparent);
    // The scale is packed into x and y, the offset into z and w.
    EXPECT_EQ(m.texST, Vec4(2, 3, 0.25f, 0.5f));
    EXPECT_FALSE(m.lit);
    AddMesh("Lit", Vec3(0.0f));
    // The new mesh follows Button in the scene's order, hence index 1; it has the fixture's
    // default material, which is lit.
    EXPECT_TRUE(Build().meshes.at(1).lit);
}

TEST_F(DrawTest, OnlyWhatIsActiveEnabledVisibleOnACameraLayerAndHasAMeshIsTaken) {
    struct Case {
        const char* name;
        std::function<void(MeshRenderer&)> hide;
    };
    // Each entry switches off one condition for being drawn and leaves the others met, so a
    // failing case points at the condition that was missed.
    const Case cases[] = {
        {"inactive object", [](MeshRenderer& r) { r.object().SetActive(false); }},
        {"inactive parent",
         [&](MeshRenderer& r) {
             Object& parent = rt.scene().Create("Parent");
             r.transform().SetParent(&parent.transform());
             parent.SetActive(false);
         }},
        {"disabled renderer", [](MeshRenderer& r) { r.SetEnabled(false); }},
        {"invisible renderer", [](MeshRenderer& r) { r.visible = false; }},
        {"no mesh", [](MeshRenderer& r) { r.mesh = {}; }},
        {"a layer the camera leaves out", [](MeshRenderer& r) { r.object().SetLayer(5); }},
    };
    Camera& cam = AddCamera("Camera", Vec3(0, 0, -10));
    // Every layer except 5 is drawn, which is the layer the last case moves its mesh to.
    cam.SetCullingMask(~(1u << 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A mesh that stays drawable accompanies the hidden one, so an empty list cannot pass for
        // a correct one.
        AddMesh("Shown", Vec3(0.0f));
        MeshRenderer& hidden = AddMesh("Hidden", Vec3(0.0f));
        c.hide(hidden);
        const DrawList& list = Build();
        EXPECT_EQ(MeshNames(list, list.cameras.at(0).opaque), Names{"Shown"});
        // The loop walks a copy because destroying a root changes the scene's own list. Taking
        // only roots also covers the case with a parent, where Hidden has become a child and goes
        // with it. The camera is kept for the next case.
        for (Transform* root : std::vector<Transform*>(rt.scene().roots()))
            if (root->object().name() != "Camera") rt.scene().DestroyImmediate(root->object());
    }
}

TEST_F(DrawTest, EachCameraTakesTheMeshesLabelsAndParticlesOfItsOwnLayers) {
    Camera& world = AddCamera("World", Vec3(0, 0, -10), 0.0f);
    Camera& ui = AddCamera("Interface", Vec3(0, 0, -10), 1.0f);
    // Bit n of the mask stands for layer n. The two masks share no bit, so each object can appear
    // in one camera only; objects not given a layer are on layer 0 and belong to World.
    world.SetCullingMask(1u << 0);
    ui.SetCullingMask(1u << 5);
    AddMesh("Ground", Vec3(0.0f));
    AddMesh("Panel", Vec3(0.0f)).object().SetLayer(5);
    AddLabel<TextLabel3D>("Price", Vec3(0.0f), "$1");
    AddLabel("Caption", Vec3(0.0f), "Buy").object().SetLayer(5);
    Object& dust = rt.scene().Create("Dust");
    ParticleBurst& burst = dust.AddComponent<ParticleBurst>();
    burst.Play();
    // Makes sure the burst is running, so that the counts further down depend on the layers and
    // not on whether it plays.
    ASSERT_TRUE(burst.isPlaying());

    const DrawList& list = Build();
    ASSERT_EQ(list.cameras.size(), 2u);
    const CameraDraw& w = list.cameras[0];
    const CameraDraw& i = list.cameras[1];
    EXPECT_EQ(MeshNames(list, w.opaque), Names{"Ground"});
    EXPECT_EQ(MeshNames(list, i.opaque), Names{"Panel"});
    ASSERT_EQ(w.labels.count, 1u);
    // A camera's range holds indices into the shared label list, so the label is reached through
    // first and not by counting from zero.
    EXPECT_EQ(list.labels[w.labels.first].label->object().name(), "Price");
    ASSERT_EQ(i.labels.count, 1u);
    EXPECT_EQ(list.labels[i.labels.first].label->object().name(), "Caption");
    EXPECT_EQ(w.bursts.count, 1u);
    EXPECT_EQ(i.bursts.count, 0u);
}

// ---- Cameras --------------------------------------------------------------------------------

TEST_F(DrawTest, ACameraCarriesItsViewportClearAndMatricesAndOneOffTheScreenIsLeftOutKeepingTheSlots) {
    Camera& off = AddCamera("Off", Vec3(0.0f), 0.0f);
    // The rectangle is x, y, width and height as fractions of the screen, so this one spans 1.5 to
    // 2.0 across, past the right edge at 1.0.
    off.SetRect(Vec4(1.5f, 0.0f, 0.5f, 1.0f)); // wholly right of the screen
    Camera& bottom = AddCamera("Bottom", Vec3(0, 0, -10), 1.0f);
    bottom.SetRect(Vec4(0.0f, 0.0f, 1.0f, 0.25f));
    bottom.clearFlags = CameraClearFlags::Depth;
    Camera& top = AddCamera("Top", Vec3(0, 0, -10), 2.0f);
    top.clearFlags = CameraClearFlags::Nothing;
    const DrawList& list = Build();

    // The gathered count still includes the camera that was dropped, while the list below holds
    // only the two that have pixels to draw.
    EXPECT_EQ(list.camerasGathered, 3u);
    ASSERT_EQ(list.cameras.size(), 2u);
    const CameraDraw& b = list.cameras[0];
    EXPECT_EQ(b.camera, &bottom);
    // A slot is the camera's place among all those gathered, not its index in the list: Off keeps
    // slot 0, so Bottom at index 0 has slot 1 and Top at index 1 has slot 2.
    EXPECT_EQ(b.slot, 1u);
    EXPECT_EQ(b.viewport, (PixelRect{0, 0, kWidth, kHeight / 4}));
    // Depth clears the depth and leaves the colours already drawn, whereas Nothing, on the other
    // camera, clears neither.
    EXPECT_TRUE(b.clearDepth);
    EXPECT_FALSE(b.clearColor);
    EXPECT_EQ(b.view, bottom.worldToCameraMatrix());
    EXPECT_EQ(list.cameras[1].slot, 2u);
    EXPECT_FALSE(list.cameras[1].clearColor || list.cameras[1].clearDepth);
    // The projection follows the viewport's own proportions: a quarter-high strip is wider.
    EXPECT_NE(b.viewProj, list.cameras[1].viewProj);
}

TEST_F(DrawTest, AWideScreenShowsTheSceneInItsCentredColumnAndClearsTheBars) {
    screen.SetWidestAspect(0.25f); // 100 × 200 shown at most 1:4 wide: a column 50 wide at x = 25
    AddCamera("Camera", Vec3(0, 0, -10));
    const DrawList& list = Build();
    EXPECT_TRUE(list.clearBars);
    EXPECT_EQ(list.area, (PixelRect{25, 0, 50, kHeight}));
    EXPECT_EQ(list.cameras.at(0).viewport, list.area);
    // A widest aspect of 0 lifts the limit, so there are no bars left to clear.
    screen.SetWidestAspect(0.0f);
    EXPECT_FALSE(Build().clearBars);
}

// ---- Labels and the overlay ------------------------------------------------------------------

TEST_F(DrawTest, WorldLabelsAreLaidOutInTheirPlaneAndOnlyA3DLabelWithoutItsOwnOutlineGetsTheRim) {
    AddCamera("Camera", Vec3(0, 0, -10));
    TextLabel3D& plain = AddLabel<TextLabel3D>("Plain", Vec3(1, 2, 3), "$5");
    AddLabel<TextLabel3D>("Outlined", Vec3(0.0f), "$5").outlineWidth = 0.1f;
    AddLabel("Interface", Vec3(0.0f), "Buy"); // a world-space interface label
    const DrawList& list = Build();
    const CameraDraw& c = list.cameras.at(0);
    ASSERT_EQ(c.labels.count, 3u);
    // The labels lie in the order they were added, so offsets 0, 1 and 2 are Plain, Outlined and
    // Interface.
    const LabelDraw* l = &list.labels[c.labels.first];
    EXPECT_EQ(l[0].toTarget, plain.transform().localToWorldMatrix());
    // A 3D label takes a tenth of a unit per font pixel; the interface label, though it stands in
    // the world too, takes a whole unit.
    EXPECT_FLOAT_EQ(l[0].unitsPerFontPixel, 0.1f);
    EXPECT_TRUE(l[0].genericRim);
    EXPECT_FALSE(l[1].genericRim);
    EXPECT_FLOAT_EQ(l[2].unitsPerFontPixel, 1.0f);
    EXPECT_FALSE(l[2].genericRim);
    EXPECT_EQ(list.overlay.count, 0u);
}

TEST_F(DrawTest, OverlayLabelsArePlacedFromTheAreasCornerAndScaledToItsHeight) {
    screen.SetWidestAspect(0.25f); // the column starts at x = 25
    TextLabel& money = AddLabel("Money", Vec3(10, 20, 0), "$1");
    money.screenSpace = true;
    AddLabel("Coins", Vec3(0.0f), "7").screenSpace = true;
    struct Case {
        float referenceHeight;
        float scale;
    };
    // A reference height of 0 means no scaling. With 400 the area's height of 200 gives 200 / 400
    // = 0.5, so the label at (10, 20) lands at x = 25 + 5 = 30 and y = 10; the column's own offset
    // of 25 is not scaled.
    for (const Case c : {Case{0.0f, 1.0f}, Case{400.0f, 0.5f}}) {
        SCOPED_TRACE(c.referenceHeight);
        const DrawList& list = Build({c.referenceHeight, nullptr});
        ASSERT_EQ(list.overlay.count, 2u);
        const LabelDraw& l = list.labels[list.overlay.first];
        EXPECT_EQ(l.label, &money);
        // Transforming the origin yields the matrix's translation, which is where the label is
        // placed.
        const Vec4 at = l.toTarget * Vec4(0, 0, 0, 1);
        EXPECT_FLOAT_EQ(at.x, 25.0f + 10.0f * c.scale);
        EXPECT_FLOAT_EQ(at.y, 20.0f * c.scale);
        EXPECT_FLOAT_EQ(l.toTarget[0][0], c.scale);
        EXPECT_EQ(list.labels[list.overlay.first + 1].label->object().name(), "Coins");
    }
}

// ---- The vignette -----------------------------------------------------------------------------

TEST_F(DrawTest, TheVignetteIsDrawnWhileEnabledAndStrongWithItsValuesKeptInRange) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        bool enabled;
        float intensity, smoothness;
        bool drawn;
        float drawnIntensity, drawnSmoothness;
    };
    // Strength and smoothness are capped at 1. A strength that is not a number counts as none,
    // while such a smoothness falls back to 0.2 and the vignette is still drawn.
    const Case cases[] = {
        {"as set", true, 0.6f, 0.3f, true, 0.6f, 0.3f},
        {"disabled", false, 0.6f, 0.3f, false, 0, 0},
        {"no strength", true, 0.0f, 0.3f, false, 0, 0},
        {"a strength that is not a number", true, nan, 0.3f, false, 0, 0},
        {"too strong, too smooth", true, 3.0f, 2.0f, true, 1.0f, 1.0f},
        {"a smoothness that is not a number", true, 0.5f, nan, true, 0.5f, 0.2f},
    };
    AddCamera("Camera", Vec3(0, 0, -10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostProcessProfile profile;
        Vignette& v = profile.AddVignette();
        v.enabled = c.enabled;
        v.intensity = c.intensity;
        v.smoothness = c.smoothness;
        const VignetteDraw& d = Build({0.0f, &profile}).vignette;
        EXPECT_EQ(d.enabled, c.drawn);
        // The zeros in the table's undrawn rows are fillers, so those rows stop before the values
        // are compared.
        if (!c.drawn) continue;
        EXPECT_FLOAT_EQ(d.intensity, c.drawnIntensity);
        EXPECT_FLOAT_EQ(d.smoothness, c.drawnSmoothness);
    }
    EXPECT_FALSE(Build().vignette.enabled) << "no profile, none on the runtime";
}

// ---- Debug shapes ---------------------------------------------------------------------------

TEST_F(DrawTest, TheRuntimesTextScaleEnlargesEveryLabelButNotTheDebugShapes) {
    AddCamera("Camera", Vec3(0, 0, -10));
    AddLabel<TextLabel3D>("Price", Vec3(0.0f), "$1");
    AddLabel("Interface", Vec3(0.0f), "Buy");
    AddLabel("Overlay", Vec3(0.0f), "7").screenSpace = true;
    DebugDraw debug;
    debug.AddLabel(Vec3(1.0f), "Turn", Color(1.0f, 0.0f, 0.0f, 1.0f), 0.3f);
    struct Case {
        float set;
        float drawn; ///< what the labels are drawn at
    };
    // Scales that make no sense, negative or not a number, are read back as 1, so labels keep
    // their normal size.
    for (const Case c : {Case{1.25f, 1.25f}, Case{1.0f, 1.0f}, Case{-2.0f, 1.0f}, Case{NAN, 1.0f}}) {
        SCOPED_TRACE(c.set);
        SetTextScale(rt, c.set);
        EXPECT_FLOAT_EQ(TextScaleOf(rt), c.drawn);
        const DrawList& list = Build({0.0f, nullptr, &debug});
        const CameraDraw& cam = list.cameras.at(0);
        // The camera's range holds Price, Interface and then the debug label; the screen-space one
        // is counted in the overlay and checked separately.
        ASSERT_EQ(cam.labels.count, 3u);
        const LabelDraw* l = &list.labels[cam.labels.first];
        // At a scale of 1.25 the 3D label takes 0.125 units per font pixel and the interface label
        // 1.25.
        EXPECT_FLOAT_EQ(l[0].unitsPerFontPixel, 0.1f * c.drawn);
        EXPECT_FLOAT_EQ(l[1].unitsPerFontPixel, c.drawn);
        EXPECT_FLOAT_EQ(l[2].unitsPerFontPixel, 0.1f) << "the debug label keeps its size";
        EXPECT_FLOAT_EQ(list.labels[list.overlay.first].unitsPerFontPixel, c.drawn);
    }
}

TEST_F(DrawTest, DebugShapesAreDrawnLastByEveryCameraOnTheirLayerLabelsFacingIt) {
    // Turned on two axes, so that a debug label left facing along the world's axes would fail the
    // matrix check below.
    Camera& world = AddCamera("World", Vec3(0, 0, -10), 0.0f, Vec3(30.0f, 45.0f, 0.0f));
    Camera& ui = AddCamera("Interface", Vec3(0, 0, -10), 1.0f);
    world.SetCullingMask(1u << 0);
    ui.SetCullingMask(1u << 5);
    AddLabel<TextLabel3D>("Price", Vec3(0.0f), "$1");
    DebugDraw debug;
    debug.AddWireBox(Vec3(0.0f), Vec3(1.0f), Color(0.0f, 1.0f, 0.0f, 1.0f));
    debug.AddLabel(Vec3(1.0f, 2.0f, 3.0f), "Turn", Color(1.0f, 0.0f, 0.0f, 1.0f), 0.3f);

    RecordingBackend backend;
    const DrawList& list = Build({0.0f, nullptr, &debug});
    PlayDrawList(list, backend);
    // The twelve lines are the box's edges, and they follow the debug label. Interface has no
    // steps of its own because the debug shapes, like Price, are on layer 0, outside its mask.
    EXPECT_EQ(backend.steps, (Names{"frame", "camera World", "label Price", "debug label Turn", "lines 12",
                                    "camera Interface", "end"}));
    ASSERT_EQ(list.lines.size(), 12u);
    const CameraDraw& w = list.cameras.at(0);
    // Debug labels come after the scene's labels, so the last index in the camera's range is this
    // one.
    const LabelDraw& turn = list.labels[w.labels.end() - 1];
    // At its point, turned as the camera is, a tenth of a unit per font pixel and its height per line.
    const Mat4 expected =
        glm::translate(Mat4(1.0f), Vec3(1.0f, 2.0f, 3.0f)) * glm::mat4_cast(world.transform().rotation());
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(turn.toTarget[col][row], expected[col][row], 1e-5f);
    // At 0.1 units per font pixel, a height of 0.3 means a font size of 3.
    EXPECT_FLOAT_EQ(turn.label->fontSize * turn.unitsPerFontPixel, 0.3f);
    EXPECT_EQ(turn.label->color.r, 1.0f);
    EXPECT_TRUE(turn.genericRim);
    EXPECT_EQ(list.cameras.at(1).lines.count, 0u);

    // A screen label goes on the overlay, left-aligned from the screen area's corner.
    screen.SetWidestAspect(0.25f); // the column starts at x = 25
    debug.AddScreenLabel(Vec2(10.0f, 20.0f), "outline", Color(0.0f, 1.0f, 0.0f, 1.0f), 12.0f);
    const DrawList& withLegend = Build({0.0f, nullptr, &debug});
    ASSERT_EQ(withLegend.overlay.count, 1u);
    const LabelDraw& legend = withLegend.labels[withLegend.overlay.first];
    // The x is the column's 25 plus the given 10. No reference height is set, so neither the
    // position nor the font size of 12 is scaled.
    EXPECT_EQ(legend.toTarget, glm::translate(Mat4(1.0f), Vec3(35.0f, 20.0f, 0.0f)));
    EXPECT_EQ(legend.label->text(), "outline");
    EXPECT_EQ(legend.label->alignment, TextAlignment::Left);
    EXPECT_FLOAT_EQ(legend.label->fontSize, 12.0f);
    screen.SetWidestAspect(0.0f);

    // Without one in the settings, the runtime's service is drawn; a cleared one draws nothing.
    rt.SetService<DebugDraw>(&debug);
    // Drops the box and both labels added above, so the single line counted next can only be the
    // one added after this.
    debug.Clear();
    debug.AddLine(Vec3(0.0f), Vec3(1.0f), Color());
    EXPECT_EQ(Build().cameras.at(0).lines.count, 1u);
    debug.Clear();
    RecordingBackend again;
    PlayDrawList(Build(), again);
    EXPECT_EQ(again.steps, (Names{"frame", "camera World", "label Price", "camera Interface", "end"}));
    // The runtime belongs to the fixture and outlives this test's local collector, so the pointer
    // has to be taken back before the collector is destroyed.
    rt.SetService<DebugDraw>(nullptr);
}

} // namespace
} // namespace eng::test
