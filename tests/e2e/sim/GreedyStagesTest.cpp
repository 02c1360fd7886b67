// The balance report's greedy player through the game's later stages, as a player taps them: it
// takes the welcome back's offer, collects the goals it finishes and starts the next lawn once
// every part is at level 4, and the report's times run on across the lawn's restart.
#include "apps/sim/BalanceReport.h"
#include "tests/e2e/sim/SimWorld.h"

#include <algorithm>

namespace sim::test {
namespace {

class GreedyStagesSim : public SimWorld {
protected:
    void SetUp() override {}
};

TEST_F(GreedyStagesSim, TakesTheOfferCollectsGoalsAndStartsTheNextLawn) {
    // Every part at level 4, last played ten minutes before the start.
    for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"})
        settings->SetInt(key, 4);
    settings->SetText("lastPlayed", std::to_string(game::SessionOptions::kClockStartMs));
    game::SessionOptions options = Options();
    options.clockStartMs = game::SessionOptions::kClockStartMs + 600000;
    StartSession(options);
    Do("frames 1");
    const int offered = State()["away"].get<int>();
    ASSERT_GT(offered, 0);

    const BalanceResult r = PlayBalanceRun(*sim, 60.0);
    EXPECT_EQ(r.awayCollected, offered);
    ASSERT_EQ(r.lawnsAt.size(), 1u) << "the first lawn was done from the start";
    EXPECT_LT(r.lawnsAt[0], 1.0);
    EXPECT_EQ(State()["lawnNumber"], 2);
    EXPECT_EQ(r.allMaxTime, r.lawnsAt[0]);

    // On the next lawn the player buys and collects again, its times going on from the first's.
    ASSERT_FALSE(r.purchases.empty());
    EXPECT_GT(r.purchases.front(), r.lawnsAt[0]) << "setting the count back is no purchase";
    ASSERT_FALSE(r.goalsAt.empty());
    EXPECT_GT(r.goalsAt.front(), r.lawnsAt[0]) << "nothing to collect on the first lawn's last frames";
    for (const auto* times : {&r.purchases, &r.goalsAt, &r.merges}) {
        EXPECT_TRUE(std::is_sorted(times->begin(), times->end()));
        EXPECT_LT(times->back(), 60.0);
    }
    EXPECT_GE(r.seconds, 60.0);
    EXPECT_LT(r.seconds, 60.1);
    ASSERT_FALSE(r.samples.empty());
    EXPECT_NEAR(r.samples.back().time, 59.0, 1.0);
    const BalanceSample& first = r.samples.front();
    EXPECT_EQ(first.levels[0] + first.levels[4], 8) << "sampled before the new lawn";
    EXPECT_LT(r.samples.back().levels[0] + r.samples.back().levels[4], 8) << "the parts start again";
}

} // namespace
} // namespace sim::test
