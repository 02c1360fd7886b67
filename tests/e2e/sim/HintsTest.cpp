// The first-time hints, the full grid's button and the tap's ripple on the designer's scene: each
// hint appears at its moment, goes once its move is made and never comes back, also after a
// restart.
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel.h"
#include "game/run/GameManager.h"
#include "game/workshop/BuyBtn.h"
#include "game/workshop/HintCtr.h"
#include "game/workshop/ItemPanelCtr.h"
#include "tests/e2e/sim/SimWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace sim::test {
namespace {

using game::PartType;
using nlohmann::json;

// Plays script lines into a simulated session, then reads the hint from the game's state, the
// flags from the store, or the objects from the scene. A hint depends on the state of play and on
// its stored flag, so the tests build a moment with money, levels and placed parts, make the move
// and look at both. Frames run between a step and its check, since the hint follows in the frame
// loop. Positions, depths and registered frame work are measured on the running scene itself.
class HintsSim : public SimWorld {
protected:
    json Hint() { return State()["hint"]; }
    bool Stored(const char* key) { return store.GetInt(key) == 1; }
};

TEST_F(HintsSim, EachHintComesAtItsMomentGoesWhenDoneAndNeverComesBack) {
    Do("frames 2");
    EXPECT_EQ(Hint(), "tap") << "a fresh start asks for a tap first";
    Do("tap\nframes 2");
    EXPECT_TRUE(Stored("hintTap"));
    EXPECT_TRUE(Hint().is_null()) << "nothing to buy yet: no hint";

    Do("money 23\nframes 2");
    EXPECT_EQ(Hint(), "buy") << "the first time a part can be afforded";
    Do("buy\nframes 2");
    EXPECT_TRUE(Stored("hintBuy"));
    EXPECT_EQ(Hint(), "upgrade") << "the bought level-1 part is better than the mower's level 0";
    // The bought part lies in slot 0, the source of this drag; its level 1 against the mower's 0
    // makes the drop an upgrade.
    Do("drag 0 lawn\nrun 1");
    EXPECT_TRUE(Stored("hintUpgrade"));
    EXPECT_TRUE(Hint().is_null());

    // Two equal parts that the mower cannot take: the merge hint, with the drag between them.
    Do("run 4"); // the speed boost of a drive upgrade hides the workshop for a while
    // With the mower at level 1 throughout, the level 1 parts placed next are no upgrade, so the
    // merge is the move left to teach.
    for (const char* part : {"DaoPian", "ZhiJia", "LunTai", "TuiJinQi", "YinQing"})
        Do(std::string("level ") + part + " 1");
    Do("run 4");
    Place(3, PartType::ZhiJia, 1);
    Place(7, PartType::ZhiJia, 1);
    Do("frames 2");
    EXPECT_EQ(Hint(), "merge");
    // The merged part ends up in the slot dropped on: 7 onto 3 leaves level 2 in slot 3.
    Do("drag 7 3\nframes 2");
    EXPECT_EQ(State()["slots"][3]["lv"], 2);
    EXPECT_TRUE(Stored("hintMerge"));
    EXPECT_TRUE(Hint().is_null());

    // None returns, in this run or after a restart, whatever the moment.
    Place(5, PartType::ZhiJia, 2);
    // Slot 3 still holds the merged level 2 part and slot 5 now its equal, both above the mower's
    // level 1. The moments for buying, upgrading and merging thus hold together, and the hint must
    // stay null all the same.
    Do("money 100000\nframes 2");
    EXPECT_TRUE(Hint().is_null()) << "a second pair, money to spend: the moves are known";
    Start();
    Do("frames 2");
    EXPECT_TRUE(Hint().is_null()) << "after a restart";
    Do("money 100000\nbuy\nframes 2");
    EXPECT_TRUE(Hint().is_null());
}

TEST_F(HintsSim, AGameSavedBeforeTheHintsDoesNotTeachTheMovesItMade) {
    // The function fills the store before the session starts. Six purchases show that buying is
    // known, and a blade at level 1 that upgrading is; no hint flag is set by hand.
    Start([](eng::SettingsStore& s) {
        s.SetInt("buyTimes", 6);
        s.SetInt("daopian", 1);
    });
    Do("frames 2");
    EXPECT_TRUE(Hint().is_null());
    // A null hint alone could mean that its moment has not come, so the flags are checked too.
    for (const char* key : {"hintTap", "hintBuy", "hintUpgrade"})
        EXPECT_TRUE(Stored(key)) << key;
    EXPECT_FALSE(Stored("hintMerge")) << "no merge is known from a save";
}

TEST_F(HintsSim, TheHandAndTheWordsStandClearOfTheBuyButton) {
    // No tap was made before this: a part that can be afforded brings the buy hint even while the
    // tap is still untaught.
    Do("money 23\nframes 2");
    ASSERT_EQ(Hint(), "buy");
    eng::Scene& scene = sim->session().runtime().scene();
    eng::Object* hand = scene.Find("HUD/Hint/Hand");
    eng::Object* words = scene.Find("HUD/Hint/Words");
    ASSERT_TRUE(hand && words);
    const eng::Vec3 button = game::BuyBtn::Instance()->transform().position();
    const float buttonTop = button.y + 60.0f;
    // The hand is measured anew before each frame, because a single look could miss the lowest
    // point of its swing. For the words the limits add up to 60 + 200 + 46: their position must
    // lie more than 306 above the button's.
    for (int i = 0; i < 60; ++i) { // a second of the hand's bobbing
        EXPECT_GT(hand->transform().position().y, buttonTop) << "the fingertip stops above the button";
        const float wordsBottom = words->transform().position().y - 46.0f;
        EXPECT_GT(wordsBottom, buttonTop + 200.0f) << "the words stand above the hand";
        Do("frames 1");
    }
    EXPECT_EQ(words->GetComponent<eng::TextLabel>()->text(), "Buy a part");
}

TEST_F(HintsSim, TheSaveNoticeIsDrawnInFrontOfTheHintsAndTheRefusalWhereverTheyStand) {
    Do("frames 2");
    ASSERT_EQ(Hint(), "tap");
    eng::Scene& scene = sim->session().runtime().scene();
    // The nearest and the farthest depth of everything below `path` (the HUD's camera looks
    // along +z: the smaller, the nearer).
    const auto depths = [&](const char* path) {
        // The range starts inside out, so the first depth replaces both ends. A path that is not
        // found leaves the infinities, which the isfinite checks below turn into a failure instead
        // of a comparison that passes on nothing.
        std::pair<float, float> range{INFINITY, -INFINITY};
        // A std::function because the walk calls itself by name. It does not ask whether an object
        // is active.
        const std::function<void(eng::Transform&)> walk = [&](eng::Transform& t) {
            range.first = std::min(range.first, t.position().z);
            range.second = std::max(range.second, t.position().z);
            for (eng::Transform* child : t.children())
                walk(*child);
        };
        eng::Object* o = scene.Find(path);
        if (o) walk(o->transform());
        return range;
    };
    const auto notice = depths("HUD/SaveNotice");
    ASSERT_TRUE(std::isfinite(notice.first));
    for (const char* other : {"HUD/Hint", "HUD/Refusal"}) {
        const auto range = depths(other);
        ASSERT_TRUE(std::isfinite(range.first)) << other;
        // The notice's farthest depth is held against the other's nearest, and equal depths fail:
        // if the notice reaches back to 2, the other must begin beyond 2.
        EXPECT_LT(notice.second, range.first) << "all of the notice stands in front of all of " << other;
    }
}

TEST_F(HintsSim, HintsThatGoTakeTheirWorkAfterTheCameraRigsWithThem) {
    Do("frames 2");
    eng::Runtime& runtime = sim->session().runtime();
    // Counted while the hints are alive, so the check at the end does not depend on how much other
    // work shares the stage.
    const size_t withHints = runtime.StageWorkCount(eng::FrameStage::CameraRig);
    ASSERT_NE(game::HintCtr::Current(), nullptr);
    runtime.scene().Destroy(game::HintCtr::Current()->object());
    Do("frames 2");
    EXPECT_EQ(game::HintCtr::Current(), nullptr);
    // Exactly one entry must go: an unchanged count would mean work left behind for a destroyed
    // object, a lower one that somebody else's was removed.
    EXPECT_EQ(runtime.StageWorkCount(eng::FrameStage::CameraRig), withHints - 1);
}

TEST_F(HintsSim, AFullGridsButtonReadsFullTakesNoMoneyAndComesBackWhenASlotIsFree) {
    // Plenty of money rules out the price as the reason for a disabled button, which leaves the
    // full grid.
    Do("frames 1\nfill-all 3\nmoney 100000\nframes 1");
    json s = State();
    EXPECT_EQ(s["priceText"], "Full");
    EXPECT_FALSE(s["buyInteractable"].get<bool>()) << "it looks disabled";
    const int buyTimes = s["buyTimes"];
    Do("buy\nframes 20");
    s = State();
    EXPECT_EQ(s["money"], 100000) << "a press takes no money";
    EXPECT_EQ(s["buyTimes"], buyTimes);
    // Emptying slot 0 is enough to bring the price back.
    Do("drag 0 trash\nrun 1");
    s = State();
    EXPECT_NE(s["priceText"], "Full");
    EXPECT_TRUE(s["buyInteractable"].get<bool>());
}

TEST_F(HintsSim, ATapOnTheLawnShowsARippleWhereTheFingerTouchedForAMoment) {
    eng::Object* ripple = sim->session().runtime().scene().Find("MainCamera/UI/Ripple");
    ASSERT_NE(ripple, nullptr);
    Do("frames 2");
    EXPECT_FALSE(ripple->activeSelf()) << "hidden at rest";
    // The point is off the middle on both axes, so a ripple left at the centre of the screen would
    // not pass.
    Do("down 0.7 0.55\nup 0.7 0.55\nframes 4");
    ASSERT_TRUE(ripple->activeSelf());
    const auto at = sim->gestures().FromFractions(0.7f, 0.55f);
    // The ripple lives in world space and the finger in screen pixels, so its position is
    // projected through the UI camera before the two are compared, within 4 pixels on each axis.
    const eng::Vec3 seen = eng::CameraRegistry::FindWithTag(sim->session().runtime().scene(), "UICamera")
                               ->WorldToScreenPoint(ripple->transform().position());
    EXPECT_NEAR(seen.x, at.x, 4.0f);
    EXPECT_NEAR(seen.y, at.y, 4.0f);
    const float early = ripple->transform().localScale().x;
    Do("frames 6");
    EXPECT_GT(ripple->transform().localScale().x, early) << "it spreads";
    Do("run 0.5");
    EXPECT_FALSE(ripple->activeSelf()) << "and goes";
}

} // namespace
} // namespace sim::test
