/*
 * Plays the merge grid with pointer events: parts are pressed, dragged, merged, moved to other
 * slots or dropped on the lawn to upgrade the mower. A slot keeps a record of type and level, a
 * holder that follows the finger, flat art and a 3D copy shown over the lawn. The tests check that
 * these agree after a release. The record changes at the release itself, while art is removed at
 * the end of the frame and an upgrade lands only after a flight, so the frames run between the
 * steps are part of what is tested.
 */
#include "WorkshopWorld.h"

#include <cmath>

namespace {

using game::ItemPanelData;
using game::PartType;
using wstest::WorkshopWorld;

// An empty slot has level -1 and not 0, since 0 is a level that the fill tools can write.
const ItemPanelData kEmpty{PartType::None, -1};

struct ItemPanelCtrTest : ::testing::Test {
    std::unique_ptr<WorkshopWorld> w = std::make_unique<WorkshopWorld>();
    // Builds the world again with one mower part already at the given level; the old world has to
    // go first.
    void Make(const char* key, int level) {
        w.reset();
        w = std::make_unique<WorkshopWorld>([&](eng::MemorySettingsStore& s) { s.SetInt(key, level); });
    }
    ItemPanelData Data(int i) { return w->slot(i).itemPanelData; }
    // Runs 20 frames, a third of a second, before it looks, so calling it also moves the world on.
    // Home means that the holder is back at the slot's centre and the model at its normal size.
    void ExpectHome(int i) {
        w->Frames(20);
        EXPECT_LT(glm::length(w->holder(i).localPosition()), 1e-3f) << "slot " << i;
        EXPECT_NEAR(w->model(i).localScale().x, 1.0f, 1e-4f) << "slot " << i;
    }
};

TEST_F(ItemPanelCtrTest, ATapPopsThePartAndReturnsIt) {
    w->Put(0, PartType::LunTai, 2);
    w->Send(eng::PointerAction::Down, w->ScreenOf(w->slot(0).object()));
    // Sending the press runs one frame. The pop grows from 0.9 by 0.3 over 0.3 s, so after 1/60 s
    // the scale is about 0.917.
    EXPECT_NEAR(w->model(0).localScale().x, 0.9f + 0.3f * (1 / 60.f) / 0.3f, 1e-3f) << "from 0.9 towards 1.2";
    w->RunFor(0.3f);
    EXPECT_NEAR(w->model(0).localScale().x, 1.2f, 1e-4f) << "held large while pressed";
    w->Send(eng::PointerAction::Up, w->ScreenOf(w->slot(0).object()));
    w->RunFor(0.25f);
    EXPECT_NEAR(w->model(0).localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(Data(0), (ItemPanelData{PartType::LunTai, 2}));
    EXPECT_EQ(w->Arts(0), std::vector<std::string>{WorkshopWorld::ArtName(PartType::LunTai, 2)});
}

// The release arrives while the growing pop still runs, and the two must not fight over the scale:
// the return to 1 has to win.
TEST_F(ItemPanelCtrTest, AQuickTapStillEndsAtRestSize) {
    w->Put(0, PartType::LunTai, 2);
    w->Tap(w->slot(0).object()); // released while the pop still runs
    w->RunFor(0.5f);
    EXPECT_NEAR(w->model(0).localScale().x, 1.0f, 1e-4f);
}

// A merge needs the same type, the same level and a level below 4. It empties the source and
// raises the target by one: two engines at 3 give one at 4, while two tyres at 4 both stay where
// they were.
TEST_F(ItemPanelCtrTest, EqualPartsMergeAndOthersComeBack) {
    struct Case {
        const char* name;
        ItemPanelData from, to;
        ItemPanelData fromAfter, toAfter;
    } cases[] = {
        {"two level-1 blades",
         {PartType::DaoPian, 1},
         {PartType::DaoPian, 1},
         kEmpty,
         {PartType::DaoPian, 2}},
        {"two level-3 engines",
         {PartType::YinQing, 3},
         {PartType::YinQing, 3},
         kEmpty,
         {PartType::YinQing, 4}},
        {"two level-4 tyres",
         {PartType::LunTai, 4},
         {PartType::LunTai, 4},
         {PartType::LunTai, 4},
         {PartType::LunTai, 4}},
        {"different levels",
         {PartType::ZhiJia, 1},
         {PartType::ZhiJia, 2},
         {PartType::ZhiJia, 1},
         {PartType::ZhiJia, 2}},
        {"different types",
         {PartType::ZhiJia, 2},
         {PartType::DaoPian, 2},
         {PartType::ZhiJia, 2},
         {PartType::DaoPian, 2}},
    };
    for (const Case& c : cases) {
        w.reset();
        w = std::make_unique<WorkshopWorld>();
        w->Put(0, c.from.partType, c.from.lv);
        w->Put(6, c.to.partType, c.to.lv);
        w->Drag(w->slot(0).object(), w->slot(6).object());
        EXPECT_EQ(Data(0), c.fromAfter) << c.name;
        EXPECT_EQ(Data(6), c.toAfter) << c.name;
        // The records are right at the release, but old art leaves only at the end of the frame,
        // so the art is checked one frame later.
        w->Frame();
        const std::vector<std::string> none;
        EXPECT_EQ(w->Arts(0),
                  c.fromAfter.lv < 0 ? none : std::vector{WorkshopWorld::ArtName(c.from.partType, c.from.lv)})
            << c.name;
        EXPECT_EQ(w->Arts(6), std::vector{WorkshopWorld::ArtName(c.toAfter.partType, c.toAfter.lv)})
            << c.name;
        ExpectHome(0);
        ExpectHome(6);
        // Even without a merge only two slots are in use, so the grid must still take a part.
        EXPECT_EQ(w->manager->CanAddItem(), true) << c.name;
    }
}

TEST_F(ItemPanelCtrTest, AMoveKeepsThePartAndItsArt) {
    w->Put(2, PartType::TuiJinQi, 3);
    // The reference is taken before the drag and tested after it, so art that was destroyed and
    // built again would be noticed before it is used.
    const eng::ObjectRef art(&w->model(2).GetChild(0).object());
    w->Drag(w->slot(2).object(), w->slot(8).object());
    EXPECT_EQ(Data(2), kEmpty);
    EXPECT_EQ(Data(8), (ItemPanelData{PartType::TuiJinQi, 3}));
    ASSERT_TRUE(art);
    EXPECT_EQ(art->transform().parent(), &w->model(8)) << "the same art, not a rebuilt one";
    EXPECT_EQ(w->model(2).childCount(), 0u);
    w->RunFor(0.3f);
    EXPECT_NEAR(art->transform().localScale().x, 1.0f, 1e-4f);
    ExpectHome(8);
    ExpectHome(2);
}

// The dragged part changes form with what lies under the pointer: flat over slots, 3D over the
// lawn. The copy is built at the first visit and then only shown and hidden.
TEST_F(ItemPanelCtrTest, DraggingOverTheLawnShowsThe3DModelBuiltOnce) {
    w->Put(1, PartType::DaoPian, 2);
    const eng::Vec2 slot = w->ScreenOf(w->slot(1).object()), lawn = w->ScreenOf(*w->ground);
    w->Send(eng::PointerAction::Down, slot);
    w->Send(eng::PointerAction::Move, slot + eng::Vec2(0, 30));
    EXPECT_TRUE(w->model(1).object().activeSelf()) << "over its own slot the form stays";
    w->Send(eng::PointerAction::Move, lawn);
    EXPECT_FALSE(w->model(1).object().activeSelf());
    ASSERT_TRUE(w->model3D(1).object().activeSelf());
    ASSERT_EQ(w->model3D(1).childCount(), 1u);
    eng::Transform& copy = w->model3D(1).GetChild(0);
    EXPECT_EQ(copy.object().name(), "Model_DaoPian_2");
    EXPECT_NEAR(copy.lossyScale().x, 35.0f, 1e-3f);
    // These checks go by child index: two parts of the copy must be off, and a third must have
    // unit scale and no offset. Changing the order of children in the model would break them.
    EXPECT_FALSE(copy.GetChild(0).GetChild(0).object().activeSelf());
    EXPECT_FALSE(copy.GetChild(1).object().activeSelf());
    EXPECT_EQ(copy.GetChild(0).GetChild(2).localScale(), eng::Vec3(1.0f));
    EXPECT_EQ(copy.GetChild(0).GetChild(2).localPosition(), eng::Vec3(0.0f));

    w->Send(eng::PointerAction::Move, w->ScreenOf(w->slot(3).object()));
    EXPECT_TRUE(w->model(1).object().activeSelf());
    EXPECT_FALSE(w->model3D(1).object().activeSelf());
    w->Send(eng::PointerAction::Move, lawn);
    EXPECT_EQ(w->model3D(1).childCount(), 1u);
    // Comparing addresses proves that it is the same object; an equal count alone would also fit a
    // copy that was destroyed and replaced.
    EXPECT_EQ(&w->model3D(1).GetChild(0), &copy) << "reused";
    // The part follows the finger, keeping the grip point (the slot's centre) a finger's width
    // above it, up the screen, so the finger does not hide it.
    w->Frames(20);
    const eng::Vec2 finger = w->ScreenOf(*w->ground);
    // Both screen points are turned into world points at the lawn's depth, so their difference is
    // purely the lift of kFingerLift screen heights, without any error from perspective.
    const float depth = w->camera->WorldToScreenPoint(w->ground->transform().position()).z;
    const eng::Vec3 lifted =
        w->ground->transform().position() +
        w->camera->ScreenToWorldPoint(
            {finger.x, finger.y + game::ItemPanelCtr::kFingerLift * w->camera->screenSize().y, depth}) -
        w->camera->ScreenToWorldPoint({finger.x, finger.y, depth});
    // (The pressed and the hovered points lie on the volumes' front faces, seen slightly askew.)
    EXPECT_NEAR(w->holder(1).position().x, lifted.x, 0.06f);
    EXPECT_NEAR(w->holder(1).position().y, lifted.y, 0.06f);
    // A release over another slot clears the 3D copy because the part has left; the slot must not
    // show the old model for its next part.
    w->Send(eng::PointerAction::Up, w->ScreenOf(w->slot(3).object())); // an empty slot: a move
    EXPECT_EQ(Data(3), (ItemPanelData{PartType::DaoPian, 2}));
    EXPECT_EQ(w->model3D(1).childCount(), 0u) << "the move clears the 3D model";
}

TEST_F(ItemPanelCtrTest, TheScaleOfTheModelFollowsThePartType) {
    struct Case {
        PartType t;
        float scale;
    } cases[] = {{PartType::LunTai, 50.0f},
                 {PartType::YinQing, 80.0f},
                 {PartType::ZhiJia, 35.0f},
                 {PartType::TuiJinQi, 35.0f}};
    for (const Case& c : cases) {
        w->Put(4, c.t, 1);
        w->Send(eng::PointerAction::Down, w->ScreenOf(w->slot(4).object()));
        w->Send(eng::PointerAction::Move, w->ScreenOf(*w->ground));
        ASSERT_EQ(w->model3D(4).childCount(), 1u);
        EXPECT_NEAR(w->model3D(4).GetChild(0).lossyScale().x, c.scale, 1e-3f) << game::EnumName(c.t);
        // The part is brought back over its own slot and released there, which leaves the record
        // as it was and keeps the built copy.
        w->Send(eng::PointerAction::Move, w->ScreenOf(w->slot(4).object()) + eng::Vec2(0, 5));
        w->Send(eng::PointerAction::Up, w->ScreenOf(w->slot(4).object()));
        w->Put(4, PartType::None, -1);
        // The copy is built once and reused, so it has to be removed by hand here, or the next
        // type would be shown with the previous model.
        game::ExtentionFun::ClearAllChild(w->model3D(4));
        w->Frame();
    }
}

// Only the thruster and the engine restart the effect. Blade and bracket fly to anchors of their
// own, the other three to CenterPos.
TEST_F(ItemPanelCtrTest, AHigherPartOnTheLawnUpgradesTheMowerAfterTheJump) {
    struct Case {
        PartType t;
        const char* key;
        const char* anchor;
        bool effect;
    } cases[] = {{PartType::TuiJinQi, "tuijinqi", "CenterPos", true},
                 {PartType::YinQing, "yinqing", "CenterPos", true},
                 {PartType::LunTai, "lunzi", "CenterPos", false},
                 {PartType::DaoPian, "daopian", "DaoPianPos", false},
                 {PartType::ZhiJia, "zhijia", "ZhiJiaPos", false}};
    for (const Case& c : cases) {
        // The mower starts at level 1 and the dropped part is level 2, so each case is a real step
        // up.
        Make(c.key, 1);
        w->Put(5, c.t, 2);
        // Taken before the drop, so that only restarts caused by this upgrade are counted.
        const int enables = w->fxProbe->enables;
        w->Drag(w->slot(5).object(), *w->ground);
        EXPECT_EQ(Data(5), kEmpty) << "emptied at the release";
        // The flying copy hangs under the mower's anchor from the release on, so it travels with
        // the mower during the jump.
        ASSERT_EQ(w->mower->transform().Find(c.anchor)->childCount(), 1u) << c.key;
        eng::Object& flying = w->mower->transform().Find(c.anchor)->GetChild(0).object();
        EXPECT_EQ(flying.name(), "Model_" + game::EnumName(c.t) + "_2");
        w->Frame();
        EXPECT_EQ(w->model(5).childCount(), 0u) << "the flat art is gone at the end of the release frame";
        EXPECT_TRUE(w->manager->CanAddItem());

        // jumpDur (0.15 s) + 0.2 s after the release.
        w->RunFor(0.3f);
        // About 0.32 s have passed, past the landing at 0.15 s but short of 0.35 s: the effect has
        // played and the level has not changed. The next 0.1 s crosses that limit.
        EXPECT_EQ(w->data().GetPartLvSav(c.t)->value(), 1) << c.key << ": not yet";
        EXPECT_EQ(w->fxProbe->enables, enables + (c.effect ? 1 : 0))
            << c.key << ": the effect restarts at landing";
        w->RunFor(0.1f);
        EXPECT_EQ(w->data().GetPartLvSav(c.t)->value(), 2) << c.key;
        // The new level has to reach the store as well, or the upgrade would be lost at the next
        // start.
        EXPECT_EQ(w->store.GetInt(c.key), 2);
        EXPECT_EQ(w->mower->transform().Find(c.anchor)->childCount(), 0u) << "the flying copy is destroyed";
    }
}

// The mower is at level 2, and both an equal and a lower part are refused: only a strictly higher
// level upgrades. The flat form has to return along with the part.
TEST_F(ItemPanelCtrTest, APartNotAboveTheMowerComesBack) {
    for (int part : {2, 1}) {
        Make("tuijinqi", 2);
        w->Put(5, PartType::TuiJinQi, part);
        w->Drag(w->slot(5).object(), *w->ground);
        EXPECT_EQ(Data(5), (ItemPanelData{PartType::TuiJinQi, part}));
        w->RunFor(0.5f);
        EXPECT_EQ(w->data().tuiJinQiLv.value(), 2);
        EXPECT_TRUE(w->model(5).object().activeSelf());
        EXPECT_FALSE(w->model3D(5).object().activeSelf());
        ExpectHome(5);
    }
}

TEST_F(ItemPanelCtrTest, ADropOnNothingOrOnAnEmptySlotsGestureChangesNothing) {
    w->Put(0, PartType::LunTai, 1);
    const eng::Vec2 slot = w->ScreenOf(w->slot(0).object());
    w->Send(eng::PointerAction::Down, slot);
    w->Send(eng::PointerAction::Move, slot + eng::Vec2(0, 40));
    w->Send(eng::PointerAction::Up, w->ScreenOf({-2.5f, -5.5f, 10.0f})); // over no hit volume
    EXPECT_EQ(Data(0), (ItemPanelData{PartType::LunTai, 1}));
    ExpectHome(0);

    // The drag starts on an empty slot and ends on a filled one. It must neither overwrite the
    // target nor count as a move.
    w->Drag(w->slot(9).object(), w->slot(0).object()); // an empty slot carries nothing
    EXPECT_EQ(Data(9), kEmpty);
    EXPECT_EQ(Data(0), (ItemPanelData{PartType::LunTai, 1}));
}

// Moving without a press is enough for the highlight, and leaving the slot for the lawn has to
// switch it off again.
TEST_F(ItemPanelCtrTest, TheHighlightShowsOnlyUnderThePointer) {
    auto visible = [&](int i) { return w->slot(i).object().GetComponent<eng::MeshRenderer>()->visible; };
    EXPECT_FALSE(visible(3));
    w->Send(eng::PointerAction::Move, w->ScreenOf(w->slot(3).object()));
    EXPECT_TRUE(visible(3));
    EXPECT_FALSE(visible(4));
    w->Send(eng::PointerAction::Move, w->ScreenOf(*w->ground));
    EXPECT_FALSE(visible(3));
}

TEST_F(ItemPanelCtrTest, TheFillToolsWriteRecordsAndArt) {
    auto& tools = *w->panel->GetComponent<game::MergeManager>();
    // Writes levels 1 to 2 of each type in a fixed order, one slot per part. Slot 5 therefore
    // holds type 5 / 2 = 2, a tyre, at level 1 + 5 % 2 = 2.
    tools.ShowAllMergeItem(2);
    w->Frame();
    const PartType order[] = {PartType::DaoPian, PartType::ZhiJia, PartType::LunTai, PartType::TuiJinQi,
                              PartType::YinQing};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Data(i), (ItemPanelData{order[i / 2], 1 + i % 2})) << i;
        EXPECT_EQ(w->Arts(i), std::vector{WorkshopWorld::ArtName(order[i / 2], 1 + i % 2)}) << i;
    }
    tools.ShowLineMergeItem(1, PartType::ZhiJia);
    w->Frame();
    for (int i = 5; i < 10; ++i)
        EXPECT_EQ(Data(i), (ItemPanelData{PartType::ZhiJia, i - 5})) << i;
    tools.ShowAllMergeItem(3); // 15 parts for 10 slots: the rest is left out
    // With three levels per type, slot 8 is type 8 / 3 = 2 at level 3, and slot 9 starts the next
    // type at level 1. The fill simply stops there.
    EXPECT_EQ(Data(8), (ItemPanelData{PartType::LunTai, 3}));
    EXPECT_EQ(Data(9), (ItemPanelData{PartType::TuiJinQi, 1}));

    // A drag over the lawn and back leaves a hidden copy in slot 0, which gives ClearModele3D
    // something to remove.
    w->Send(eng::PointerAction::Down, w->ScreenOf(w->slot(0).object()));
    w->Send(eng::PointerAction::Move, w->ScreenOf(*w->ground));
    w->Send(eng::PointerAction::Move, w->ScreenOf(w->slot(0).object()) + eng::Vec2(0, 5));
    w->Send(eng::PointerAction::Up, w->ScreenOf(w->slot(0).object()));
    ASSERT_EQ(w->model3D(0).childCount(), 1u);
    tools.ClearModele3D();
    // The removal takes effect at the end of a frame, so the count is read after one has run.
    w->Frame();
    EXPECT_EQ(w->model3D(0).childCount(), 0u);
}

} // namespace
