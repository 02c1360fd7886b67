#include "WorkshopWorld.h"

#include <algorithm>

namespace {

using game::PartType;
using wstest::WorkshopWorld;

TEST(BuyBtnPriceTest, PricesAndLabelsFollowThePurchaseCount) {
    struct Case {
        int count;
        int price;
        const char* number;
    } cases[] = {{1, 23, "23"},   {2, 69, "69"},   {3, 138, "138"}, {4, 230, "230"},    {5, 345, "345"},
                 {6, 483, "483"}, {7, 644, "644"}, {8, 828, "828"}, {9, 1035, "1.04K"}, {10, 1265, "1.27K"}};
    for (const Case& c : cases) {
        const float cost = game::BuyBtn::CostOf(c.count);
        EXPECT_EQ(cost, static_cast<float>(c.price)) << c.count;
        EXPECT_EQ(game::BuyBtn::CostLabel(cost), std::string("<sprite name=\"SetIcon\">") + c.number + "$")
            << c.count;
    }
}

struct BuyBtnTest : ::testing::Test {
    std::unique_ptr<WorkshopWorld> w;
    // buyTimes starts at 1, not 0, and counts the purchase about to be made; 1 stands for the
    // first price of 23.
    void Make(int money, int buyTimes = 1) {
        w.reset(); // the old world goes first: it clears the singletons on its way out
        w = std::make_unique<WorkshopWorld>([&](eng::MemorySettingsStore& s) {
            s.SetInt("Money", money);
            s.SetInt("buyTimes", buyTimes);
        });
    }
    std::string Label() const { return w->buy->GetComponentInChildren<eng::TextLabel>()->text(); }
    bool Enabled() const { return w->button->interactable(); }
    int Money() { return w->money().value(); }
    int Count() { return w->data().buyTimes.value(); }
};

// The button follows the money as it changes, without a frame in between: 22 is one short and 23
// is just enough.
TEST_F(BuyBtnTest, AFreshStoreShows23AndWaitsForTheMoney) {
    Make(0);
    EXPECT_EQ(Label(), "<sprite name=\"SetIcon\">23$");
    EXPECT_FALSE(Enabled());
    w->money().Set(22);
    EXPECT_FALSE(Enabled());
    w->money().Set(23);
    EXPECT_TRUE(Enabled()) << "money equal to the price is enough";
    EXPECT_EQ(w->buyBtn->INTCost(), 23);
}

// With 100 the first click leaves 100 - 23 = 77 and the second 77 - 69 = 8, which is below the
// next price of 138. Each case therefore ends with a disabled button.
TEST_F(BuyBtnTest, EachClickTakesTheShownPriceAndMovesItOn) {
    struct Step {
        int moneyAfter;
        const char* label;
        bool enabled;
    };
    struct Case {
        int money;
        std::vector<Step> steps;
    } cases[] = {{23, {{0, "69", false}}}, {100, {{77, "69", true}, {8, "138", false}}}};
    for (const Case& c : cases) {
        Make(c.money);
        int count = 1;
        for (const Step& s : c.steps) {
            ASSERT_TRUE(w->button->Click());
            EXPECT_EQ(Money(), s.moneyAfter);
            // The expected count goes up with the click, so a click that moved it twice or not at
            // all would fail here.
            EXPECT_EQ(Count(), ++count);
            EXPECT_EQ(Label(), std::string("<sprite name=\"SetIcon\">") + s.label + "$");
            EXPECT_EQ(Enabled(), s.enabled);
        }
        EXPECT_EQ(w->button->Click(), c.steps.back().enabled) << "a disabled button does not buy";
    }
}

// Slots 0, 1 and 3 are taken, so the first gap is slot 2. Filling from the end or after the last
// part would pick slot 4 or later.
TEST_F(BuyBtnTest, APurchaseFillsTheFirstEmptySlotWithALevelOnePart) {
    Make(1000);
    w->Put(0, PartType::ZhiJia, 2);
    w->Put(1, PartType::LunTai, 1);
    w->Put(3, PartType::LunTai, 3);
    ASSERT_TRUE(w->button->Click());
    const game::ItemPanelData got = w->slot(2).itemPanelData;
    EXPECT_EQ(got.lv, 1);
    // The type of the bought part is not fixed, so any of the known types is accepted and the
    // art's name is then built from the type that came.
    EXPECT_NE(std::find(wstest::kAllParts.begin(), wstest::kAllParts.end(), got.partType),
              wstest::kAllParts.end());
    w->Frame();
    EXPECT_EQ(w->Arts(2), std::vector<std::string>{WorkshopWorld::ArtName(got.partType, 1)});
    EXPECT_EQ(w->slot(4).itemPanelData.partType, PartType::None) << "one part per purchase";

    // The new art pops from 1.3 and settles at 1 with the out-back ease (going past 1 on the way).
    eng::Transform& art = w->model(2).GetChild(0);
    // Starts above any scale the art can have, so that the first frame sets it. The 30 frames
    // cover half a second, enough for the dip below 1 and the return to it.
    float lowest = 10.0f;
    for (int k = 0; k < 30; ++k, w->Frame())
        lowest = std::min(lowest, art.localScale().x);
    EXPECT_LT(lowest, 1.0f);
    EXPECT_FLOAT_EQ(art.localScale().x, 1.0f);
}

TEST_F(BuyBtnTest, APurchaseThatCanPlaceNothingTakesNothingAndShakes) {
    struct Case {
        const char* name;
        bool fillGrid;
        bool maxAllTypes;
    } cases[] = {{"every part type at its highest level", false, true},
                 {"every slot full", true, false}}; // last: a slot made free below brings the price back
    for (const Case& c : cases) {
        w.reset();
        w = std::make_unique<WorkshopWorld>([&](eng::MemorySettingsStore& s) {
            s.SetInt("Money", 500);
            if (c.maxAllTypes)
                for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"})
                    s.SetInt(key, 4);
        });
        if (c.fillGrid)
            for (int i = 0; i < WorkshopWorld::kSlots; ++i)
                w->Put(i, PartType::DaoPian, 1);
        EXPECT_FALSE(w->manager->CanAddItem()) << c.name;
        // Either shows on the button: it looks disabled and reads "Full" (a full grid) or "All max"
        // (nothing left to buy) instead of a price.
        EXPECT_FALSE(w->button->interactable()) << c.name;
        EXPECT_EQ(w->buyBtn->_cost->text(), c.fillGrid ? "Full" : "All max") << c.name;
        const eng::Vec3 rest = w->buy->transform().localPosition();

        // Pressed all the same, it shakes and takes nothing.
        w->Send(eng::PointerAction::Down, w->ScreenOf(*w->buy));
        w->Send(eng::PointerAction::Up, w->ScreenOf(*w->buy));
        EXPECT_EQ(Money(), 500) << c.name;
        EXPECT_EQ(Count(), 1) << c.name;
        EXPECT_FALSE(w->buttonAction->isActive) << c.name << ": shaking";
        w->Frames(3);
        EXPECT_NE(w->buy->transform().localPosition(), rest) << c.name;
        w->RunFor(0.35f);
        EXPECT_TRUE(w->buttonAction->isActive) << c.name;
        EXPECT_EQ(w->buy->transform().localPosition(), rest) << c.name;
        for (int i = 0; i < WorkshopWorld::kSlots; ++i)
            EXPECT_EQ(w->slot(i).itemPanelData.lv, c.fillGrid ? 1 : -1) << c.name;
        // A click that slips through (called in the frame the grid filled) is refused the same way.
        w->buyBtn->OnClick();
        EXPECT_EQ(Money(), 500) << c.name;
        EXPECT_EQ(Count(), 1) << c.name;
    }
    // A slot made free brings the price and the enabled look back at the next frame.
    w->slot(3).MergeData({PartType::None, -1});
    w->slot(3).Refresh();
    w->Frames(2);
    EXPECT_TRUE(w->button->interactable());
    EXPECT_NE(w->buyBtn->_cost->text(), "Full");
}

TEST_F(BuyBtnTest, CanAddItemNeedsAFreeSlotAndAPartOnSale) {
    Make(0);
    EXPECT_TRUE(w->manager->CanAddItem());
    EXPECT_TRUE(w->manager->boughtParts().cachedSlots().empty()) << "the check fills no cache";
    for (int i = 0; i < WorkshopWorld::kSlots - 1; ++i)
        w->Put(i, PartType::YinQing, 2);
    EXPECT_TRUE(w->manager->CanAddItem()) << "the last slot is free";
    w->Put(WorkshopWorld::kSlots - 1, PartType::YinQing, 2);
    EXPECT_FALSE(w->manager->CanAddItem());

    // Emptied by a discard: free again once the art is gone.
    w->Drag(w->slot(0).object(), *w->trash);
    w->Frame();
    EXPECT_TRUE(w->manager->CanAddItem());
}

} // namespace
