#include "WorkshopWorld.h"

namespace {

using game::ItemPanelData;
using game::PartType;
using wstest::WorkshopWorld;

struct TrashcanTest : ::testing::Test {
    std::unique_ptr<WorkshopWorld> w;
    void Make(int buyTimes) {
        // The old world must go first: its SingletonReset clears the data singletons on
        // destruction, which would wipe those of a new world built before it.
        w.reset();
        w = std::make_unique<WorkshopWorld>([&](eng::MemorySettingsStore& s) {
            s.SetInt("buyTimes", buyTimes);
            s.SetInt("Money", 100);
        });
    }
    bool Open() const { return w->trashcan->icon2->activeSelf() && !w->trashcan->icon1->activeSelf(); }
    bool Closed() const { return !w->trashcan->icon2->activeSelf() && w->trashcan->icon1->activeSelf(); }
    std::string Counter() const { return w->trashcan->_countText->text(); }
};

TEST_F(TrashcanTest, ADiscardRefundsAbout033SecondsAfterTheRelease) {
    struct Case {
        int buyTimes, lv, refund;
    } cases[] = {{1, 1, 6}, {1, 4, 46}, {2, 2, 34}};
    for (const Case& c : cases) {
        Make(c.buyTimes);
        w->Put(3, PartType::ZhiJia, c.lv);
        // Taken before the drag, since the discard moves the art out of the slot. The reference
        // turns false once the object is destroyed.
        const eng::ObjectRef art(&w->model(3).GetChild(0).object());
        w->Drag(w->slot(3).object(), *w->trash);
        EXPECT_EQ(w->slot(3).itemPanelData, (ItemPanelData{PartType::None, -1}));
        EXPECT_EQ(art->transform().parent(), &w->trash->transform());
        EXPECT_EQ(w->model(3).childCount(), 0u);
        EXPECT_TRUE(w->manager->CanAddItem());

        w->RunFor(0.3f);
        EXPECT_EQ(w->money().value(), 100) << "not yet";
        EXPECT_TRUE(art->activeSelf());
        w->RunFor(0.05f);
        EXPECT_EQ(w->money().value(), 100 + c.refund);
        EXPECT_EQ(Counter(), "$" + std::to_string(c.refund));
        EXPECT_FALSE(art->activeSelf());
        w->RunFor(0.12f);
        EXPECT_FALSE(art) << "destroyed 0.1 s after the refund";
    }
}

TEST_F(TrashcanTest, ItsLooksFollowThePointerDraggingOrNot) {
    Make(1);
    EXPECT_TRUE(Closed());
    w->Send(eng::PointerAction::Move, w->ScreenOf(*w->trash));
    EXPECT_TRUE(Open());
    w->Send(eng::PointerAction::Move, w->ScreenOf(w->slot(0).object()));
    EXPECT_TRUE(Closed());

    w->Put(0, PartType::LunTai, 1);
    w->Send(eng::PointerAction::Down, w->ScreenOf(w->slot(0).object()));
    w->Send(eng::PointerAction::Move, w->ScreenOf(*w->trash));
    EXPECT_TRUE(Open()) << "a dragged part over it";
    w->Send(eng::PointerAction::Move, w->ScreenOf(*w->ground));
    EXPECT_TRUE(Closed());
    w->Send(eng::PointerAction::Up, w->ScreenOf(w->slot(0).object()));
}

TEST_F(TrashcanTest, PlayCountRestartsTheCounterEachTime) {
    Make(1);
    auto& probe = w->trashcan->_countText->transform().parent()->object().AddComponent<wstest::EnableProbe>();
    // Adding the probe may itself count as an enable, so only the difference is compared.
    const int before = probe.enables;
    w->trashcan->PlayCount(0);
    EXPECT_EQ(Counter(), "$0");
    w->trashcan->PlayCount(12);
    EXPECT_EQ(Counter(), "$12");
    EXPECT_EQ(probe.enables, before + 2);
}

} // namespace
