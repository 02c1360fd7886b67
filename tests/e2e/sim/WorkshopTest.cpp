// The workshop through the simulator's gestures on the designer's scene: buying, merging,
// mounting, discarding, the trashcan's looks, the money display, and a whole greedy session.
#include "apps/sim/BalanceReport.h"
#include "game/data/DataManager.h"
#include "game/data/GameConfig.h"
#include "game/run/GameManager.h"
#include "game/workshop/ItemPanelCtr.h"
#include "tests/e2e/sim/SimWorld.h"

#include <cmath>

namespace sim::test {
namespace {

using game::PartType;
using nlohmann::json;

// The fixture plays through script lines given to Do and reads the outcome as JSON from State,
// while Place and Level go straight to the live game objects to set up or check what no gesture
// reaches. SimWorld::SetUp has to come first, because the frame in SetUp runs on the simulator it
// prepares.
class WorkshopSim : public SimWorld {
protected:
    // The mower reaches the grass (and starts to earn) after about 1.5 s: each test here keeps
    // within that, so money changes only through the workshop.
    void SetUp() override {
        SimWorld::SetUp();
        Do("frames 1");
    }
    // The list is looked up again on each call. Its order has to agree with "slots" in the state
    // and with the slot numbers that drag takes, since the tests place by this index and then read
    // and drag by those.
    std::vector<game::ItemPanelCtr*> Slots() {
        return game::GameManager::Instance()->inputPanel->GetComponentsInChildren<game::ItemPanelCtr>(true);
    }
    /// Puts a part into a slot the way a purchase does.
    void Place(size_t slot, PartType t, int lv) { Slots().at(slot)->SetData(game::ItemPanelData{t, lv}); }
    // Takes a new state on each call, so an expectation after a gesture sees the slot as it is
    // then and not as it was before.
    json Slot(size_t i) { return State()["slots"][i]; }
    int Level(PartType t) { return game::DataManager::Instance()->GetPartLvSav(t)->value(); }
};

TEST_F(WorkshopSim, ThePriceTableItsLabelsAndTheEnabledState) {
    struct Row {
        int count;
        int price;
        const char* label;
    };
    const Row rows[] = {{1, 23, "23"},      {2, 69, "69"},      {3, 138, "138"}, {4, 230, "230"},
                        {5, 345, "345"},    {6, 483, "483"},    {7, 644, "644"}, {8, 828, "828"},
                        {9, 1035, "1.04K"}, {10, 1265, "1.27K"}};
    for (const Row& r : rows) {
        game::DataManager::Instance()->buyTimes.Set(r.count);
        Do("money " + std::to_string(r.price - 1) + "\nframes 1");
        json s = State();
        EXPECT_EQ(s["price"].get<double>(), r.price);
        EXPECT_EQ(s["priceText"], std::string("<sprite name=\"SetIcon\">") + r.label + "$");
        EXPECT_FALSE(s["buyInteractable"].get<bool>()) << r.count;
        Do("money " + std::to_string(r.price) + "\nframes 1");
        EXPECT_TRUE(State()["buyInteractable"].get<bool>()) << "money equal to the price enables it";
    }
}

// The money can be followed by hand: 100 − 23 leaves 77, the second price of 69 leaves 8, and the
// third price of 138 is out of reach. The part already in slot 0 shows that a purchase skips taken
// slots.
TEST_F(WorkshopSim, BuyingFillsTheFirstEmptySlotWithALevelOnePartAndMovesThePriceOn) {
    Place(0, PartType::ZhiJia, 2);
    Do("money 100\nbuy\nrun 0.1");
    json s = State();
    EXPECT_EQ(s["money"], 77);
    EXPECT_EQ(s["buyTimes"], 2);
    EXPECT_EQ(s["price"].get<double>(), 69);
    EXPECT_EQ(s["slots"][0]["partType"], "ZhiJia") << "the first slot was taken";
    EXPECT_EQ(s["slots"][1]["lv"], 1);
    // Only the level of a bought part is fixed; the test accepts whichever type the purchase
    // gives.
    EXPECT_NE(s["slots"][1]["partType"], "None");
    EXPECT_EQ(s["slots"][2]["partType"], "None");
    Do("buy\nrun 0.1");
    s = State();
    EXPECT_EQ(s["money"], 8);
    EXPECT_FALSE(s["buyInteractable"].get<bool>());
    Do("buy\nrun 0.1");
    EXPECT_EQ(State()["money"], 8) << "a disabled button buys nothing";
}

TEST_F(WorkshopSim, ThePriceIsComparedWithTheMoneyAsAWholeAmount) {
    // Purchase 1208 costs 16,795,428. In single precision one less rounds up to the price, so a
    // float comparison would enable the button for a price the money does not cover.
    game::DataManager::Instance()->buyTimes.Set(1208);
    Do("money 16795427\nframes 1");
    EXPECT_FALSE(State()["buyInteractable"].get<bool>());
    Do("buy\nrun 0.1");
    json s = State();
    EXPECT_EQ(s["money"], 16795427) << "nothing taken";
    EXPECT_EQ(s["buyTimes"], 1208);
    EXPECT_EQ(s["slots"][0]["partType"], "None") << "and nothing given";
    Do("money 16795428\nframes 1");
    EXPECT_TRUE(State()["buyInteractable"].get<bool>());
    Do("buy\nrun 0.1");
    s = State();
    EXPECT_EQ(s["money"], 0);
    EXPECT_EQ(s["buyTimes"], 1209);
    EXPECT_EQ(s["slots"][0]["lv"], 1);
}

// Money of 500 is far above the first price of 23, so only the full grid can stop this purchase. A
// count still at 1 means the next price has not risen either.
TEST_F(WorkshopSim, AFullGridTakesNoMoneyAndKeepsTheCount) {
    for (size_t i = 0; i < Slots().size(); ++i)
        Place(i, PartType::LunTai, 1);
    Do("money 500\nbuy\nrun 0.1");
    const json s = State();
    EXPECT_EQ(s["money"], 500);
    EXPECT_EQ(s["buyTimes"], 1);
}

TEST_F(WorkshopSim, EqualPartsMergeIntoTheNextLevelAndHighestOnesDoNot) {
    Place(0, PartType::DaoPian, 2);
    Place(1, PartType::DaoPian, 2);
    Place(2, PartType::YinQing, 4);
    Place(3, PartType::YinQing, 4);
    Place(4, PartType::DaoPian, 3);
    // A drag names the source slot and then the target. The merged part lands in the target and
    // the source empties: two of level 2 in slots 0 and 1 leave one of level 3 in slot 1.
    Do("run 0.1\ndrag 0 1\nrun 0.1");
    EXPECT_EQ(Slot(0)["partType"], "None");
    EXPECT_EQ(Slot(1), (json{{"partType", "DaoPian"}, {"lv", 3}}));
    Do("drag 2 3\nrun 0.1");
    EXPECT_EQ(Slot(2), (json{{"partType", "YinQing"}, {"lv", 4}})) << "level 4 parts come back";
    EXPECT_EQ(Slot(3), (json{{"partType", "YinQing"}, {"lv", 4}}));
    Do("drag 1 2\nrun 0.1");
    EXPECT_EQ(Slot(1)["lv"], 3) << "a different part: back";
    Do("drag 1 5\nrun 0.1");
    EXPECT_EQ(Slot(1)["partType"], "None");
    EXPECT_EQ(Slot(5), (json{{"partType", "DaoPian"}, {"lv", 3}})) << "moved to the empty slot";
}

TEST_F(WorkshopSim, AHigherPartDroppedOnTheLawnEmptiesTheSlotAndSetsTheLevelAfterTheJump) {
    Place(0, PartType::ZhiJia, 2);
    Place(1, PartType::ZhiJia, 0 + 1);
    Do("level ZhiJia 1\nrun 0.1");
    Do("drag 1 lawn");
    EXPECT_EQ(Slot(1)["lv"], 1) << "not above the mower's level: it comes back";
    Do("run 0.1\ndrag 0 lawn");
    EXPECT_EQ(Slot(0)["partType"], "None") << "emptied at once";
    EXPECT_EQ(Level(PartType::ZhiJia), 1);
    const float jump = game::GameConfig::Instance()->inputCtrConfig.jumpDur;
    // The first run ends about 0.1 s after the landing, inside the 0.2 s wait; the second brings
    // it to about 0.3 s, past the wait. The jump time is read from the configuration so that
    // retuning it does not break the test.
    sim->Run(jump + 0.1);
    EXPECT_EQ(Level(PartType::ZhiJia), 1) << "still in the air and the 0.2 s after the landing";
    sim->Run(0.2);
    EXPECT_EQ(Level(PartType::ZhiJia), 2);
}

// No purchase has been made, so the price is still the first one, 23. The slot empties at once
// while the money is still 0; the refund shows up within the following 0.4 s.
TEST_F(WorkshopSim, ADiscardRefundsAQuarterOfThePriceDoubledPerLevelAndShowsIt) {
    Place(0, PartType::LunTai, 3);
    Do("money 0\nrun 0.1\ndrag 0 trash");
    EXPECT_EQ(Slot(0)["partType"], "None");
    EXPECT_EQ(State()["money"], 0);
    sim->Run(0.4);
    const json s = State();
    EXPECT_EQ(s["money"], 23) << "23 × 0.25 × 2^(3 − 1)";
    EXPECT_EQ(s["trashText"], "$23");
}

TEST_F(WorkshopSim, ARefundIsPricedWhenItIsPaidNotAtTheRelease) {
    // A purchase between the release and the refund step moves the price from 23 on to 69: the
    // level-1 part brings 69 × 0.25 = 17 (not 6), on top of the 77 left after the purchase.
    Do("money 100\nfill-all 1\ndrag 0 trash\nbuy\nrun 0.5");
    const json s = State();
    EXPECT_EQ(s["money"], 94);
    EXPECT_EQ(s["trashText"], "$17");
}

TEST_F(WorkshopSim, TheTrashcanLooksFollowThePointerDraggingOrNot) {
    Place(0, PartType::DaoPian, 1);
    const auto trash = *sim->gestures().ScreenPointOf("trash");
    const auto slot = *sim->gestures().ScreenPointOf("0");
    const auto lawn = *sim->gestures().ScreenPointOf("lawn");
    EXPECT_FALSE(State()["trashHover"].get<bool>());
    sim->gestures().Move(trash);
    EXPECT_TRUE(State()["trashHover"].get<bool>()) << "hovering without a press";
    sim->gestures().Move(lawn);
    EXPECT_FALSE(State()["trashHover"].get<bool>());
    sim->gestures().Down(slot);
    // The stop halfway gives the press a move away from its slot before the pointer reaches the
    // trashcan, so the hover is checked in the middle of a drag.
    sim->gestures().Move((slot + trash) * 0.5f);
    sim->gestures().Move(trash);
    EXPECT_TRUE(State()["trashHover"].get<bool>()) << "while dragging";
    sim->gestures().Move(lawn);
    EXPECT_FALSE(State()["trashHover"].get<bool>());
    sim->gestures().Up(lawn);
}

// The counter rounds down and the price up, three digits at every suffix: a balance short of the
// price never reads as covering it, and the fill behind the price shows how far it is.
TEST_F(WorkshopSim, TheCounterAndThePriceNeverSayAShortBalanceCoversThePrice) {
    struct Row {
        int money;
        const char* counter;
        int count; // the purchase count, which sets the price
        const char* price;
    };
    const Row rows[] = {
        {999, "999", 8, "828"},                // 828
        {1000, "1K", 9, "1.04K"},              // 1035
        {1999, "1.99K", 10, "1.27K"},          // 1265
        {25457, "25.4K", 47, "26K"},           // 25,944: the counter must not match it
        {99999, "99.9K", 46, "24.9K"},         // 24,863
        {999999, "999K", 294, "998K"},         // 997,395
        {1000000, "1M", 295, "1.01M"},         // 1,004,180
        {2500000, "2.5M", 9324, "1B"},         // 999,882,... rounded up to the next suffix
        {2147483647, "2.14B", 13665, "2.15B"}, // 2,147,577,735, past what money can hold
    };
    for (const Row& r : rows) {
        game::DataManager::Instance()->buyTimes.Set(r.count);
        Do("money " + std::to_string(r.money) + "\nframes 1");
        const json s = State();
        EXPECT_EQ(s["moneyText"], r.counter) << r.money;
        EXPECT_EQ(s["priceText"], std::string("<sprite name=\"SetIcon\">") + r.price + "$") << r.count;
    }
}

TEST_F(WorkshopSim, TheFillBehindThePriceShowsHowMuchOfItTheMoneyCovers) {
    struct Row {
        int money;
        double fill;
        bool interactable;
    };
    game::DataManager::Instance()->buyTimes.Set(47); // 25,944
    const Row rows[] = {{0, 0.0, false}, {6486, 0.25, false}, {25457, 0.95, false}, {25944, 1.0, true}};
    for (const Row& r : rows) {
        Do("money " + std::to_string(r.money) + "\nframes 1");
        const json s = State();
        EXPECT_NEAR(s["priceFill"].get<double>(), r.fill, 1e-6) << r.money;
        EXPECT_EQ(s["buyInteractable"], r.interactable) << r.money;
    }
}

TEST(WholeSession, TheGreedyPlayerReachesEveryPartAtLevelFourWithinTheHourWithoutLongWaits) {
    mf::test::TestGame testGame;
    game::SessionOptions options = testGame.Options();
    options.seed = 1; // the seed the designer's balance is judged on, as the simulator's default
    testGame.StartSession(options);
    // With the designer's tuning the greedy player gets there in about half an hour.
    const BalanceResult r = PlayBalanceRun(*testGame.sim, 3600.0);
    // A negative time means that the goal was not reached before the 3600 s limit.
    ASSERT_GE(r.allMaxTime, 0.0) << "not every part reached level 4 in an hour of play";
    RecordProperty("allMaxTime", std::to_string(r.allMaxTime));
    std::printf("every part at level 4 after %.0f s of play\n", r.allMaxTime);
    // The first ten minutes keep the player busy: a part at least every minute and a half, and
    // the first merge within four minutes.
    ASSERT_FALSE(r.purchases.empty());
    EXPECT_LE(r.purchases.front(), 90.0);
    // A gap counts when its earlier purchase falls within the first 600 s, even if the later one
    // comes after that. Starting at 1 keeps the index i - 1 valid.
    for (size_t i = 1; i < r.purchases.size() && r.purchases[i - 1] < 600.0; ++i)
        EXPECT_LE(r.purchases[i] - r.purchases[i - 1], 90.0)
            << "the wait after the purchase at " << r.purchases[i - 1] << " s";
    ASSERT_FALSE(r.merges.empty());
    EXPECT_LE(r.merges.front(), 240.0);
}

} // namespace
} // namespace sim::test
