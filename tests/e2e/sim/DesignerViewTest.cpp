// The designer's view around the real game, headless: what reaches the game of the pointer with
// the game's and the free camera, a click that picks, the hold on time through the keys, and the
// panel's tools on the running scene (the calibration, the turn-around, the fills, the layout
// tool on the inspected object), a failing tool said on screen while the game goes on.
#include "apps/common/DesignerView.h"

#include "apps/common/DesignerInspector.h"
#include "apps/common/DesignerOverlay.h"
#include "apps/common/DesignerPanel.h"
#include "apps/common/GameView.h"
#include "engine/core/Object.h"
#include "engine/input/KeyCodes.h"
#include "engine/path/SmoothPath.h"
#include "game/data/GameConfig.h"
#include "game/run/DoolTrackPathCtr.h"
#include "game/run/Postion2Name.h"
#include "game/workshop/LayOutTool.h"
#include "tests/common/FileBytes.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TestFolder.h"
#include "tests/e2e/sim/SimWorld.h"

#include <filesystem>
#include <set>

namespace sim::test {
namespace {

using eng::PointerAction;
using eng::PointerEvent;

class DesignerViewSim : public SimWorld {
protected:
    // The base has to set up first, because the frame, the view and the designer all need its
    // session. The designer comes after the view it is given, and is shown because a hidden one
    // lets all pointer events through and takes no key but D.
    void SetUp() override {
        SimWorld::SetUp();
        Do("frames 1");
        view = std::make_unique<game::GameView>(sim->session());
        designer = std::make_unique<game::DesignerView>(sim->session(), *view);
        designer->SetShown(true);
    }
    eng::Scene& scene() { return sim->session().runtime().scene(); }
    /// What the game gets of `events`.
    std::vector<PointerAction> ToGame(std::vector<PointerEvent> events) {
        // The filter changes the list in place. The events were taken by value, so the caller's
        // list stays whole and one drag can be sent several times.
        designer->FilterPointer(events);
        std::vector<PointerAction> actions;
        for (const PointerEvent& e : events)
            actions.push_back(e.action);
        return actions;
    }
    static PointerEvent At(PointerAction a, float x, float y) {
        return PointerEvent{a, eng::Vec2(x, y), false};
    }

    std::unique_ptr<game::GameView> view;
    // Declared after the view and so destroyed before it, as it was built on that view.
    std::unique_ptr<game::DesignerView> designer;
};

TEST_F(DesignerViewSim, TheFreeCameraTakesThePointerAndTheGamesCameraLeavesItToTheGame) {
    // The drag covers 60 pixels to the right and 20 down, the two distances that the yaw and the
    // pitch are checked against below.
    const std::vector<PointerEvent> drag{At(PointerAction::Down, 100, 900), At(PointerAction::Move, 160, 920),
                                         At(PointerAction::Up, 160, 920)};
    const std::vector<PointerAction> all{PointerAction::Down, PointerAction::Move, PointerAction::Up};
    EXPECT_EQ(ToGame(drag), all) << "with the game's camera, the game gets everything";

    designer->SetFreeCamera(true);
    ASSERT_TRUE(designer->freeCamera());
    const float yaw = designer->orbit()->yaw(), pitch = designer->orbit()->pitch();
    EXPECT_TRUE(ToGame(drag).empty()) << "a drag orbits the free camera and never reaches the workshop";
    EXPECT_NEAR(designer->orbit()->yaw(), yaw + 60.0f * eng::OrbitCamera::kDegreesPerPixel, 1e-3f);
    EXPECT_NEAR(designer->orbit()->pitch(), pitch + 20.0f * eng::OrbitCamera::kDegreesPerPixel, 1e-3f);
    // The view has a pose of its own only while the free camera is on; without one it shows the
    // game's camera.
    ASSERT_TRUE(view->viewPose());
    const float distance = designer->orbit()->distance();
    designer->Wheel(2.0f);
    EXPECT_LT(designer->orbit()->distance(), distance) << "the wheel comes nearer";

    // A press the game holds when the free camera comes on ends for the game there.
    designer->SetFreeCamera(false);
    EXPECT_FALSE(view->viewPose()) << "back on the game's camera";
    // The press is left open on purpose: the game now holds a pointer that is down when the camera
    // changes.
    EXPECT_EQ(ToGame({At(PointerAction::Down, 100, 900)}), std::vector<PointerAction>{PointerAction::Down});
    designer->SetFreeCamera(true);
    // Two events go in and one comes out. The game gets a Cancel in place of the move and the
    // release, so it neither keeps a finger down for good nor takes the end of the press for a
    // tap.
    EXPECT_EQ(ToGame({At(PointerAction::Move, 120, 900), At(PointerAction::Up, 120, 900)}),
              std::vector<PointerAction>{PointerAction::Cancel});

    // Hidden, the view leaves play as it is.
    designer->SetShown(false);
    // Hiding also switches the free camera off; otherwise the pointer would stay with a view
    // nobody sees.
    EXPECT_FALSE(designer->freeCamera());
    EXPECT_EQ(ToGame(drag), all);
}

TEST_F(DesignerViewSim, AClickPicksWhatIsDrawnUnderItAndUGoesToItsParent) {
    eng::Object& mower = *scene().Find("Mower");
    // The point lies 0.3 above the mower's origin, so that the click meets its drawn body rather
    // than the ground beneath it.
    const eng::Vec3 at = eng::CameraRegistry::Main(scene())->WorldToScreenPoint(mower.transform().position() +
                                                                                eng::Vec3(0, 0.3f, 0));
    // A press that wanders 2 pixels is still a click; the one of 40 pixels at the end of this test
    // is not.
    ToGame({At(PointerAction::Down, at.x, at.y), At(PointerAction::Move, at.x + 2, at.y),
            At(PointerAction::Up, at.x + 2, at.y)});
    ASSERT_NE(designer->picked(), nullptr) << designer->status();
    bool inMower = false;
    // The click may hit any drawn part, so the test walks up the parents to see whether the mower
    // is among them.
    for (eng::Transform* t = &designer->picked()->transform(); t; t = t->parent())
        inMower = inMower || &t->object() == &mower;
    EXPECT_TRUE(inMower) << designer->picked()->name();
    // The check for a parent ends the climb at a root, so a wrong pick fails the comparison below
    // instead of looping for ever.
    while (designer->picked() != &mower && designer->picked()->transform().parent())
        designer->Key('U');
    EXPECT_EQ(designer->picked(), &mower);
    // Outlined in white: a box (twelve edges) round the mower's drawn parts.
    eng::DebugDraw drawn;
    designer->Draw(drawn, eng::Vec2(1080, 2340));
    ASSERT_EQ(drawn.lines().size(), 12u);
    // The middle of one edge stands for the box. Height is left out and 3 units are allowed, since
    // an edge lies at the side of the mower and not at its origin.
    const eng::Vec3 middle = (drawn.lines()[0].from + drawn.lines()[0].to) * 0.5f;
    EXPECT_LT(glm::distance(eng::Vec2(middle.x, middle.z),
                            eng::Vec2(mower.transform().position().x, mower.transform().position().z)),
              3.0f);

    // The interface is drawn over the world: a click on the buy button finds the button.
    const std::optional<eng::Vec2> buy = sim->gestures().ScreenPointOf("buy");
    ASSERT_TRUE(buy);
    designer->Pick(*buy);
    ASSERT_NE(designer->picked(), nullptr) << designer->status();
    const std::vector<std::string> lines = game::InspectorLines(*designer->picked());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "BuyBtn"), lines.end()) << lines.front();

    // A drag is no click: it picks nothing new.
    designer->Select(nullptr);
    ToGame({At(PointerAction::Down, at.x, at.y), At(PointerAction::Move, at.x + 40, at.y),
            At(PointerAction::Up, at.x + 40, at.y)});
    EXPECT_EQ(designer->picked(), nullptr);
}

TEST_F(DesignerViewSim, TheKeysHoldTimeAndAreNamedOnce) {
    eng::Runtime& rt = sim->session().runtime();
    // Plays the window's part: sixty ticks for each second of real time, at each of which the
    // designer says how many frames the game is due, none while paused and more than one when sped
    // up. The added 0.5 rounds the number of ticks instead of cutting it off.
    auto run = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            for (int n = designer->FramesDue(1.0 / 60.0); n > 0; --n)
                sim->session().Frame();
    };
    // All the counts below are measured from here and add up: 1 for the single step, 30 for the
    // second at half speed, 120 for the one at double speed.
    const long long frame = rt.time().frameCount;
    designer->Key(' ');
    run(1.0);
    EXPECT_EQ(rt.time().frameCount, frame) << "paused";
    designer->Key('.');
    run(1.0);
    EXPECT_EQ(rt.time().frameCount, frame + 1) << "one frame";
    // The second space lets time run again; the minus then halves its speed, so sixty ticks give
    // about 30 frames.
    designer->Key(' ');
    designer->Key('-');
    run(1.0);
    EXPECT_NEAR(rt.time().frameCount, frame + 1 + 30, 1) << "half speed";
    // Two steps up from half speed: 0.5 to 1, then 1 to 2.
    designer->Key('=');
    designer->Key('=');
    run(1.0);
    EXPECT_NEAR(rt.time().frameCount, frame + 1 + 30 + 120, 2) << "twice the speed";

    EXPECT_FALSE(designer->Key('Q')) << "not a key of the panel";
    designer->SetShown(false);
    // The speed was still 2 when the view was hidden, so hiding must reset it and not merely stop
    // taking keys.
    EXPECT_EQ(designer->pacer().scale(), 1.0) << "hidden, time runs at its own pace";
    EXPECT_FALSE(designer->Key(' ')) << "hidden, only D is taken";
    EXPECT_TRUE(designer->Key('D'));
    EXPECT_TRUE(designer->shown());

    std::set<int> keys;
    // The help as one line: its wrapping undone.
    std::string help;
    // Each run of spaces and line breaks becomes one space, and those at the start are dropped, so
    // an action's text is found even where the help breaks it over two lines.
    for (char c : game::DesignerPanelHelp())
        if (c != ' ' && c != '\n') {
            help += c;
        } else if (!help.empty() && help.back() != ' ') {
            help += ' ';
        }
    for (const game::PanelAction& a : game::DesignerPanel()) {
        // insert reports false for a key already in the set, which would mean two actions on one
        // key.
        EXPECT_TRUE(keys.insert(a.key).second) << a.keyName << " twice";
        EXPECT_NE(help.find(a.help), std::string::npos) << a.keyName << " in --help";
    }
}

TEST_F(DesignerViewSim, TheToolsRunOnTheRunningScene) {
    // Fill all at level 4, then the next row.
    designer->Key('4');
    nlohmann::json slots = State()["slots"];
    EXPECT_EQ(slots[0], (nlohmann::json{{"partType", "DaoPian"}, {"lv", 1}}));
    EXPECT_EQ(slots[14], (nlohmann::json{{"partType", "TuiJinQi"}, {"lv", 3}}));
    designer->Key('R');
    // Read again, because the earlier value is a copy of the state from before the key.
    slots = State()["slots"];
    // The row holds one part at rising levels, so in the first row the level equals the slot's
    // index, 0 to 4.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(slots[i], (nlohmann::json{{"partType", "DaoPian"}, {"lv", i}}));
    designer->Key('R');
    EXPECT_EQ(State()["slots"][5]["partType"], "ZhiJia") << "the next row, the next part";
    designer->Key('X');
    EXPECT_NE(designer->status().find("3D"), std::string::npos);

    // The calibration recomputes the table in the loaded configuration.
    const std::string before = Do("set-config");
    designer->Key('B');
    EXPECT_NE(designer->status().find("calibrate:"), std::string::npos) << designer->status();
    EXPECT_EQ(Do("set-config"), before) << "the same table as the simulator's tool";

    // The turn-around: M inspects its markers in turn, the arrows move one, T lays the lane path
    // again with it.
    auto* lanes = scene().FindObjectOfType<game::DoolTrackPathCtr>();
    // A copy, not a reference: T rewrites the list, and the old values are needed to work out the
    // new ones.
    const std::vector<eng::Vec3> offsets = lanes->addPoints_Forward;
    const std::size_t waypoints = lanes->path->waypoints.size();
    designer->Key('M');
    ASSERT_NE(designer->picked(), nullptr) << designer->status();
    EXPECT_EQ(designer->picked()->transform().localPosition(), offsets.at(0)) << "made from the offsets";
    designer->Key('M');
    EXPECT_EQ(designer->picked()->transform().localPosition(), offsets.at(1)) << "the next marker";
    // Acts on the marker inspected last, the second; this is the step of 0.1 along x that is added
    // to the expected offsets below.
    designer->Key(eng::kKeyRight);
    // The overlay draws the markers, numbered.
    eng::DebugDraw overlay;
    game::DrawDesignerOverlay(scene(), 2340.0f, overlay);
    int numbered = 0;
    // Only the labels "1" and "2" are counted, as the overlay may write other text as well.
    for (const eng::DebugDraw::Label& l : overlay.labels())
        numbered += (l.text == "1" || l.text == "2") ? 1 : 0;
    EXPECT_EQ(numbered, 2);
    designer->Key('T');
    EXPECT_NE(designer->status().find("apply-forward:"), std::string::npos) << designer->status();
    std::vector<eng::Vec3> moved = offsets;
    moved[1].x += 0.1f;
    // Stops here if the lengths differ, since the loop below indexes both lists.
    ASSERT_EQ(lanes->addPoints_Forward.size(), moved.size());
    for (std::size_t i = 0; i < moved.size(); ++i)
        EXPECT_NEAR(glm::distance(lanes->addPoints_Forward[i], moved[i]), 0.0f, 1e-5f) << "offset " << i;
    EXPECT_EQ(lanes->path->waypoints.size(), waypoints) << "as many waypoints, one of each turn moved";
}

TEST_F(DesignerViewSim, TheLayoutToolWorksOnTheInspectedObjectAndAFailureIsSaid) {
    // Nothing has been clicked yet, so the tool has no object to work on and must say so in the
    // status instead of failing silently.
    designer->Key('P');
    EXPECT_NE(designer->status().find("click an object first"), std::string::npos) << designer->status();

    eng::Object& grid = scene().Create("Grid");
    // Seven children are more than one row of five. The one at index 6 falls in column 6 % 5 = 1
    // and row 6 / 5 = 1, which gives the position (1, 0, -1) checked below.
    for (int i = 0; i < 7; ++i) {
        eng::Object& c = scene().Create("c");
        c.transform().SetParent(&grid.transform());
        // Each child gets an object of its own, because the scaling is checked on that inner
        // object and not on the child.
        eng::Object& art = scene().Create("art");
        art.transform().SetParent(&c.transform());
    }
    designer->Select(&grid);
    designer->Key('P');
    // The object was created without the tool, so the key must have added it.
    ASSERT_NE(grid.GetComponent<game::LayOutTool>(), nullptr);
    EXPECT_EQ(grid.transform().GetChild(6).localPosition(), eng::Vec3(1, 0, -1))
        << "five a row, rows along -z";
    designer->Key('N');
    EXPECT_EQ(grid.transform().GetChild(0).object().name(), "Grid_1");
    designer->Key(']');
    // One press multiplies the starting scale of 1 by 1.25.
    EXPECT_FLOAT_EQ(grid.transform().GetChild(3).GetChild(0).localScale().x, 1.25f);
    // The child at index 1 was laid out at (1, 0, 0). One step right and two up, each 0.1, bring
    // it to (1.1, 0, 0.2), so up on the keyboard is +z in the world.
    designer->Select(&grid.transform().GetChild(1).object());
    designer->Key(eng::kKeyRight);
    designer->Key(eng::kKeyUp);
    designer->Key(eng::kKeyUp);
    EXPECT_EQ(grid.transform().GetChild(1).localPosition(), eng::Vec3(1.1f, 0, 0.2f))
        << "nudged by the arrows";
    // Back to the grid, as the tool works on whatever is inspected and that was the child just
    // moved.
    designer->Select(&grid);
    designer->Key('W');
    EXPECT_EQ(grid.transform().childCount(), 7u);
    // Names count from 1, so the wrapper at index 2 holds Grid_3. The number of children stays 7
    // because each wrapper takes the place of what it wraps.
    EXPECT_EQ(grid.transform().GetChild(2).GetChild(0).object().name(), "Grid_3")
        << "each wrapped in its name";
}

// The write-back key on a copy of the assets (never the source tree's): the turn-around moved in
// the window reaches the scene file.
class DesignerViewOnACopy : public DesignerViewSim {
protected:
    // Does not call the SetUp it overrides, which would start a session without the copy. The
    // files must be copied before StartSession, so that the session reads, and later writes, only
    // the copy.
    void SetUp() override {
        std::filesystem::copy(mf::test::SourceAssetsDir(), assets, std::filesystem::copy_options::recursive);
        game::SessionOptions options = Options();
        options.assets = assets;
        StartSession(options);
        Do("frames 1");
        view = std::make_unique<game::GameView>(sim->session());
        designer = std::make_unique<game::DesignerView>(sim->session(), *view);
        designer->SetShown(true);
    }
    mf::test::TestFolder folder{"designer-view"};
    // Declared after the folder because its value is taken from the folder's path.
    std::filesystem::path assets = folder.path() / "assets";
};

TEST_F(DesignerViewOnACopy, SWritesWhatTheToolsChangedToTheFiles) {
    const std::filesystem::path sceneFile = assets / "scenes" / "Main.json";
    const std::string before = mf::test::Bytes(sceneFile);
    // With nothing changed, S must leave the file byte for byte as it was; merely saving the same
    // scene in another layout would already fail here.
    designer->Key('S');
    EXPECT_NE(designer->status().find("nothing written"), std::string::npos) << designer->status();
    EXPECT_EQ(mf::test::Bytes(sceneFile), before);

    // The shortest way to a change worth writing: M inspects the first marker, the up arrow moves
    // it along z, and T takes it into the lane path before S writes.
    designer->Key('M');
    designer->Key(eng::kKeyUp);
    designer->Key('T');
    designer->Key('S');
    EXPECT_NE(designer->status().find("Main.json"), std::string::npos) << designer->status();
    EXPECT_NE(mf::test::Bytes(sceneFile), before);
    const auto* lanes = scene().FindObjectOfType<game::DoolTrackPathCtr>();
    // Read from disk again, so the comparison is between what was written and what the running
    // scene holds.
    const nlohmann::json file = nlohmann::json::parse(mf::test::Bytes(sceneFile));
    bool found = false;
    // An object without components counts as having an empty list, so it is passed over instead of
    // throwing.
    for (const auto& o : file["objects"])
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "DoolTrackPathCtr") {
                // Without this flag the test would pass even if the written file had lost the
                // component and nothing had been compared.
                found = true;
                // The first offset's third number is its z, the one the up arrow changed.
                EXPECT_NEAR(c["fields"]["addPoints_Forward"][0][2].get<float>(),
                            lanes->addPoints_Forward[0].z, 1e-5f);
            }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace sim::test
