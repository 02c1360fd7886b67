// The designer view's free camera and panel on the game's own picture: orbited a quarter turn,
// the grass outline is drawn where the orbit's pose projects it (its lanes now run across the
// picture instead of up it) while the game's camera stays where the game keeps it; back on the
// game's camera the picture is the game's again; the panel's keys and a clicked object's fields
// show on screen.
#include "apps/common/DesignerInspector.h"
#include "apps/common/DesignerOverlay.h"
#include "apps/common/DesignerPanel.h"
#include "engine/camera/PoseOverride.h"
#include "game/run/GrassManager.h"
#include "game/run/PlayerCtr.h"
#include "tests/e2e/render/DesignerRender.h"

#include <cmath>

namespace render::test {
namespace {

bool Green(const Rgb& c) {
    return c.g > 215 && c.r < 40 && c.b < 40;
}

class FreeCameraRender : public DesignerRender {
protected:
    void Start() { StartInDesignerView("run 3"); }

    eng::Transform& MainCamera() { return Find("MainCamera").transform(); }

    /// The outline's four ground corners (near left, near right, far right, far left).
    std::array<eng::Vec3, 4> Corners() {
        const auto* grass = scene().FindObjectOfType<game::GrassManager>();
        const game::GrassManager::WireBox box = grass->GetOutline().at(0);
        const eng::Vec3 h = box.size * 0.5f;
        const eng::Vec3 c = box.center - eng::Vec3(0.0f, h.y, 0.0f);
        return {c + eng::Vec3(-h.x, 0, -h.z), c + eng::Vec3(h.x, 0, -h.z), c + eng::Vec3(h.x, 0, h.z),
                c + eng::Vec3(-h.x, 0, h.z)};
    }

    /// Screen points of the outline's ground corners as the camera sees them from `pose` (its own
    /// without one).
    std::array<eng::Vec3, 4> Projected(const std::optional<eng::CameraPose>& pose) {
        const eng::PoseOverride lent(&MainCamera(), pose);
        std::array<eng::Vec3, 4> out;
        const std::array<eng::Vec3, 4> corners = Corners();
        for (int i = 0; i < 4; ++i)
            out[i] = Project(Find("Lawn/Grass"), corners[i]);
        return out;
    }

    /// Of the points along the outline's ground edges that the pose shows above the workshop,
    /// how many are green within two pixels, and how many there are.
    std::pair<int, int> GreenAlong(const std::optional<eng::CameraPose>& pose) {
        const eng::PoseOverride lent(&MainCamera(), pose);
        const std::array<eng::Vec3, 4> corners = Corners();
        int hits = 0, shown = 0;
        for (int e = 0; e < 4; ++e)
            for (int i = 1; i < 40; ++i) {
                const eng::Vec3 p = glm::mix(corners[e], corners[(e + 1) % 4], static_cast<float>(i) / 40.0f);
                const eng::Vec3 s = Project(Find("Lawn/Grass"), p);
                if (s.z <= 0.0f || s.x < 3 || s.x > kWidth - 4 || s.y < panelTop + 4 || s.y > kHeight - 4)
                    continue;
                ++shown;
                if (picture.Count(Around(s, 2), Green).first > 0) ++hits;
            }
        return {hits, shown};
    }
};

TEST_F(FreeCameraRender, OrbitedAQuarterTurnTheOutlineIsDrawnWhereTheOrbitSeesIt) {
    Start();
    Draw();
    const std::array<eng::Vec3, 4> game = Projected(std::nullopt);
    // The game's camera looks along the lanes: the outline's long side (+z) runs up the picture.
    const eng::Vec3 gameLane = game[3] - game[0];
    EXPECT_GT(gameLane.y, std::fabs(gameLane.x));

    // A quarter turn to the right about the lawn's middle: the camera looks along +x from the
    // lawn's left, so the lanes run right to left across the picture.
    const std::array<eng::Vec3, 4> corners = Corners();
    const eng::Vec3 middle = (corners[0] + corners[2]) * 0.5f;
    designer->SetOrbit(eng::OrbitCamera(middle, 90.0f, 40.0f, 40.0f));
    const eng::CameraPose pose = designer->orbit()->Pose();
    Draw();
    Shot("FreeCameraOrbited");
    const std::array<eng::Vec3, 4> orbited = Projected(pose);
    const eng::Vec3 lane = orbited[3] - orbited[0];
    EXPECT_LT(lane.x, -2.0f * std::fabs(lane.y)) << "the lanes' +z runs to the left";
    const eng::Vec3 across = orbited[1] - orbited[0];
    EXPECT_GT(across.y, 0.0f) << "the lawn's far side (+x) lies higher up";
    EXPECT_LT(orbited[1].z, orbited[0].z + 100.0f);

    const auto [hits, shown] = GreenAlong(pose);
    ASSERT_GT(shown, 20) << "the orbit shows the outline above the workshop";
    EXPECT_GE(hits, shown * 3 / 4) << hits << " of " << shown << " outline points are green";
    const auto [gameHits, gameShown] = GreenAlong(std::nullopt);
    EXPECT_LE(gameHits, gameShown / 4) << "where the game's camera would show it, little green is left";

    // The camera is lent, never moved: the game's rig still places it.
    const eng::Vec3 camera = MainCamera().position();
    EXPECT_GT(glm::distance(camera, pose.position), 1.0f);
    EXPECT_NEAR(camera.y, 8.0f, 0.5f) << "at the game's locked height";

    designer->SetFreeCamera(false);
    Draw();
    const auto [backHits, backShown] = GreenAlong(std::nullopt);
    EXPECT_GE(backHits, backShown * 3 / 4) << "the game's camera again";
}

TEST_F(FreeCameraRender, ThePanelNamesItsKeysAndAClickShowsTheObjectsFields) {
    Start();
    Draw();
    // Nothing picked: the panel's lines in dark blue over the workshop's right side.
    auto blue = [](const Rgb& c) { return c.b > 60 && c.b > c.r + 40 && c.b > c.g + 40 && c.r < 60; };
    const PixelBox panel{kWidth * 60 / 100, 10, kWidth - 1, panelTop - 10};
    const int panelWhite = picture.Count(panel, blue).first;
    EXPECT_GT(panelWhite, 400) << "the tools' words";
    auto white = [](const Rgb& c) { return c.r > 240 && c.g > 240 && c.b > 240; };
    const PixelBox keys{kWidth * 60 / 100, panelTop + 10, kWidth - 1, kHeight * 52 / 100};
    EXPECT_GT(picture.Count(keys, white).first, 300) << "the view's keys beside the legend";

    const eng::Object& mower = scene().FindObjectOfType<game::PlayerCtr>()->object();
    const eng::Vec3 at = ScreenBounds(mower).x0 < ScreenBounds(mower).x1
                             ? Project(mower, mower.transform().position() + eng::Vec3(0, 0.3f, 0))
                             : Project(mower);
    designer->Pick(eng::Vec2(at.x, at.y));
    ASSERT_NE(designer->picked(), nullptr) << designer->status();
    const std::vector<std::string> lines = game::InspectorLines(*designer->picked());
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    EXPECT_NE(all.find("Mower"), std::string::npos) << all;
    EXPECT_NE(all.find(" = "), std::string::npos) << "fields with their values\n" << all;
    Draw();
    // The inspector's lines over the workshop's left side, dark green.
    auto green = [](const Rgb& c) { return c.g > 50 && c.g > c.r + 35 && c.g > c.b + 30 && c.r < 40; };
    const PixelBox inspector{0, 10, kWidth * 58 / 100, panelTop - 10};
    EXPECT_GT(picture.Count(inspector, green).first, 200) << "the inspector's words";
}

TEST_F(FreeCameraRender, AToolsLineShowsUnderTheGoalBarAndItsResultInTheWorkshop) {
    Start();
    Draw();
    auto yellow = [](const Rgb& c) { return c.r > 200 && c.g > 190 && c.b < 150; };
    const PixelBox status{0, kHeight * 80 / 100, kWidth / 2, kHeight * 85 / 100};
    const int before = picture.Count(status, yellow).first;
    EXPECT_GT(before, 30) << "the time and camera line";
    ASSERT_TRUE(designer->Key('4'));
    const eng::Object& mower = scene().FindObjectOfType<game::PlayerCtr>()->object();
    const eng::Vec3 at = Project(mower, mower.transform().position() + eng::Vec3(0, 0.3f, 0));
    designer->Pick(eng::Vec2(at.x, at.y));
    while (designer->picked() && designer->picked() != &mower)
        designer->Key('U');
    ASSERT_TRUE(designer->Key('4')) << "the fill again, its line shown under the time's";
    Draw();
    Shot("DesignerToolsPanel");
    EXPECT_GT(picture.Count(status, yellow).first, before + 30) << "the fill's line under the time's";
    EXPECT_EQ(designer->status(), "filled the slots with every part at levels 1 to 4");
    EXPECT_EQ(testGame.sim->state().State()["slots"][3]["lv"], 4);
}

} // namespace
} // namespace render::test
