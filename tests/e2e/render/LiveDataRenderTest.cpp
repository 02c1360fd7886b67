// Designer files saved while the designer's view runs, as the view shows them: a lane spacing
// saved in the scene moves the lanes the overlay draws by what the new value says; a file that
// does not load is said on screen (the line under the goal bar names the file and why, in the
// view's status colour) and the game goes on drawing with the data it had.
#include "apps/common/LiveData.h"
#include "engine/camera/PoseOverride.h"
#include "game/run/DoolTrackPathCtr.h"
#include "tests/common/FileBytes.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TestFolder.h"
#include "tests/e2e/render/DesignerRender.h"

#include <cmath>
#include <fstream>

namespace render::test {
namespace {

// The view's status words: pale yellow.
bool StatusColour(const Rgb& c) {
    return c.r > 225 && c.g > 210 && c.b > 80 && c.b < 180;
}

class LiveDataRender : public DesignerRender {
protected:
    mf::test::TestFolder folder{"live-data-render"};

    /// The game on the copy of the assets with the first-time hints learned, the designer's view
    /// shown and its files watched.
    void StartWatched() {
        StartInDesignerView("run 2");
        live = std::make_unique<game::LiveData>(testGame.sim->session());
        EXPECT_EQ(live->Poll(), "");
    }

    /// Of the points along the near half of the lane at `x` (the lane path's own space; there it
    /// runs straight, whatever the turn-arounds at its ends) that show above the view's keys and
    /// the legend (the interface is drawn over the lines), how many have the lane path's white within two
    /// pixels, and how many there are.
    std::pair<int, int> WhiteAlongLane(float x) {
        const eng::PoseOverride lent(&Find("MainCamera").transform(), designer->orbit()->Pose());
        const eng::Object& lanes = Find("LanePath");
        const float length = scene().FindObjectOfType<game::DoolTrackPathCtr>()->grassManager->areaZ();
        int hits = 0, shown = 0;
        for (int i = 0; i <= 20; ++i) {
            const float z = 1.0f + (length / 2.0f - 1.0f) * static_cast<float>(i) / 20.0f;
            const eng::Vec3 s = ProjectLocal(lanes, eng::Vec3(x, 0.0f, z));
            if (s.z <= 0.0f || s.x < 3 || s.x > screenWidth - 4 || s.y < screenHeight * 53 / 100 ||
                s.y > screenHeight - 4)
                continue;
            ++shown;
            if (picture.Count(Around(s, 2), LaneColour).first > 0) ++hits;
        }
        return {hits, shown};
    }

    /// The x of each lane's centre on the lane path: its waypoint halfway along the lawn.
    std::vector<float> LaneCentres() {
        const auto* builder = scene().FindObjectOfType<game::DoolTrackPathCtr>();
        std::vector<float> xs;
        for (const eng::PathWaypoint& w : builder->path->waypoints)
            if (w.position.z == builder->grassManager->areaZ() / 2.0f) xs.push_back(w.position.x);
        return xs;
    }

    /// The free camera high over the lawn's near end, looking up the lanes: every lane in sight
    /// above the workshop.
    void LookDownTheLawn() {
        designer->SetOrbit(eng::OrbitCamera(eng::Vec3(5.0f, 0.0f, 0.0f), 0.0f, 60.0f, 30.0f));
    }

    std::unique_ptr<game::LiveData> live;

    void SetUp() override {
        GameRender::SetUp();
        assets = folder.path() / "assets";
        std::filesystem::copy(mf::test::SourceAssetsDir(), assets, std::filesystem::copy_options::recursive);
    }
    /// The band of the second status line, under the goal bar's first line.
    PixelBox StatusBand() const {
        return {0, screenHeight * 795 / 1000, screenWidth - 1, screenHeight * 826 / 1000};
    }
};

TEST_F(LiveDataRender, ALaneSpacingSavedInTheSceneMovesTheLanesTheOverlayDraws) {
    StartWatched();
    LookDownTheLawn();
    Draw();
    Shot("LiveEditLanesBefore");
    EXPECT_EQ(LaneCentres(), (std::vector<float>{1, 3, 5, 7, 9})) << "lanes 2 apart, the scene's spacing";
    for (const float x : {1.0f, 3.0f, 5.0f}) {
        const auto [hits, shown] = WhiteAlongLane(x);
        ASSERT_GT(shown, 10) << "the lane at x = " << x << " shows above the keys";
        EXPECT_GE(hits, shown * 3 / 4) << "before: " << hits << " of " << shown << " points at x = " << x;
    }

    // The designer saves the lane spacing 3 in the scene (its only "weaponWidth" of 2).
    const std::filesystem::path main = assets / "scenes" / "Main.json";
    std::string text = mf::test::Bytes(main);
    const std::string from = "\"weaponWidth\": 2,";
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(text.find(from, at + 1), std::string::npos);
    text.replace(at, from.size(), "\"weaponWidth\": 3,");
    std::ofstream(main, std::ios::binary) << text;
    const std::string line = live->Poll();
    EXPECT_EQ(line, "live data: scenes/Main.json read again; the scene started again on the same store");
    designer->SetStatus(line);
    Draw();
    Shot("LiveEditLanesAfter");

    // Lanes 3 apart now, the first half a lane further from the lawn's side: each drawn there,
    // and none left where the old lanes ran a whole unit or more from every new one.
    EXPECT_EQ(LaneCentres(), (std::vector<float>{1.5f, 4.5f, 7.5f, 10.5f}));
    for (const float x : {1.5f, 4.5f, 7.5f}) {
        const auto [hits, shown] = WhiteAlongLane(x);
        ASSERT_GT(shown, 10) << "the lane at x = " << x << " shows above the keys";
        EXPECT_GE(hits, shown * 3 / 4) << "after: " << hits << " of " << shown << " points at x = " << x;
    }
    for (const float x : {3.0f, 9.0f}) {
        const auto [hits, shown] = WhiteAlongLane(x);
        EXPECT_LE(hits, shown / 4) << "the old lane at x = " << x << ": " << hits << " of " << shown
                                   << " points still white";
    }
}

TEST_F(LiveDataRender, AFileThatDoesNotLoadIsSaidUnderTheGoalBar) {
    StartWatched();
    Draw();
    const int before = picture.Count(StatusBand(), StatusColour).first;

    std::ofstream(assets / "GameConfig.json") << "{\"earnConfig\": ";
    const std::string line = live->Poll();
    EXPECT_EQ(line.rfind("live data: not loaded (running data kept): GameConfig.json: ", 0), 0u) << line;
    designer->SetStatus(line);
    Draw();
    const int after = picture.Count(StatusBand(), StatusColour).first;
    EXPECT_GT(after, before + 150) << "the line's words: " << before << " pixels before, " << after
                                   << " after";
}

} // namespace
} // namespace render::test
