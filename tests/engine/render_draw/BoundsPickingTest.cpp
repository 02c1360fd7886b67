// What a click shows by the drawn boxes: the nearest box on the ray, the top-most camera first,
// only what that camera draws, nothing hidden or without a mesh, nothing around the camera.
#include "engine/render/draw/BoundsPicking.h"

#include "tests/engine/render_draw/DrawTestScene.h"

namespace eng::test {
namespace {

class BoundsPicking : public DrawTest {
protected:
    /// The name of what the middle of the screen shows, or "" for nothing.
    std::string AtCentre() {
        const std::optional<BoundsHit> hit = PickDrawnObject(rt.scene(), Vec2(kWidth / 2.0f, kHeight / 2.0f));
        return hit && hit->object ? hit->object->name() : std::string();
    }
};

TEST_F(BoundsPicking, TheNearestDrawnBoxOnTheRayWins) {
    AddCamera("Camera", Vec3(0, 0, -10));
    AddMesh("Far", Vec3(0, 0, 5));
    MeshRenderer& near = AddMesh("Near", Vec3(0, 0, 0));
    AddMesh("Aside", Vec3(5, 0, -5));
    EXPECT_EQ(AtCentre(), "Near");
    const std::optional<BoundsHit> hit = PickDrawnObject(rt.scene(), Vec2(kWidth / 2.0f, kHeight / 2.0f));
    ASSERT_TRUE(hit);
    // From the near plane to the box's face, 0.5 before its centre.
    EXPECT_NEAR(hit->distance, 9.5f - rt.scene().Find("Camera")->GetComponent<Camera>()->nearClipPlane(),
                1e-3f);

    near.visible = false;
    EXPECT_EQ(AtCentre(), "Far") << "what is not drawn is not picked";
    near.visible = true;
    near.object().SetActive(false);
    EXPECT_EQ(AtCentre(), "Far");
    near.object().SetActive(true);
    near.mesh = {};
    EXPECT_EQ(AtCentre(), "Far") << "nor a renderer without a mesh";
}

TEST_F(BoundsPicking, TheTopMostCameraThatShowsSomethingThereWins) {
    Camera& world = AddCamera("World", Vec3(0, 0, -10), 0.0f);
    Camera& ui = AddCamera("Interface", Vec3(100, 0, -10), 1.0f);
    world.SetCullingMask(1u << 0);
    ui.SetCullingMask(1u << 5);
    AddMesh("Lawn", Vec3(0, 0, 0));
    MeshRenderer& button = AddMesh("Button", Vec3(100, 0, 0));
    button.object().SetLayer(5);
    EXPECT_EQ(AtCentre(), "Button") << "the interface is drawn over the world";
    button.object().transform().SetPosition(Vec3(100, 50, 0));
    EXPECT_EQ(AtCentre(), "Lawn") << "where the interface shows nothing, the world below";
    button.object().SetLayer(0);
    button.object().transform().SetPosition(Vec3(100, 0, 0));
    EXPECT_EQ(AtCentre(), "Lawn") << "a camera picks only the layers it draws";
}

TEST_F(BoundsPicking, ABoxAroundTheCameraAndAPixelOffEveryViewportShowNothing) {
    Camera& camera = AddCamera("Camera", Vec3(0, 0, 0));
    MeshRenderer& sky = AddMesh("Sky", Vec3(0, 0, 0));
    sky.object().transform().SetLocalScale(Vec3(50));
    EXPECT_EQ(AtCentre(), "") << "the camera stands inside it";
    AddMesh("Box", Vec3(0, 0, 5));
    EXPECT_EQ(AtCentre(), "Box");
    camera.SetRect(Vec4(0.0f, 0.0f, 0.25f, 0.25f));
    EXPECT_EQ(AtCentre(), "") << "the middle of the screen lies outside the camera's viewport";
}

} // namespace
} // namespace eng::test
