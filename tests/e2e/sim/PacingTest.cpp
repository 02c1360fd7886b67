// The pacing figures of the balance report: the longest wait between two events within a window
// (the run's start counting as the first, a player left with nothing to do waiting until the run
// ends) and the median over seeds where some never got there.
#include "apps/sim/Pacing.h"

#include <gtest/gtest.h>

namespace sim::test {
namespace {

TEST(Pacing, TheLongestWaitCountsTheWaitsThatBeginInTheWindow) {
    // Times are in seconds and the start at 0 is the first event. With events at 10, 20, 150 and
    // 400 and a window of 100, the waits are 10, 10 and 130; the 250 from 150 on begins too late
    // to count.
    const struct Case {
        const char* what;
        std::vector<double> times;
        double until, runEnd, longest;
    } cases[] = {
        {"from the start to the first", {50, 60, 70}, 100, 100, 50},
        {"between two", {10, 20, 90, 100}, 100, 100, 70},
        {"one that begins in the window and ends past it", {10, 95, 200}, 100, 300, 105},
        {"one that begins after the window does not count", {10, 20, 150, 400}, 100, 400, 130},
        {"the last lasts until the run ends", {10, 20}, 100, 300, 280},
        {"nothing at all: the whole run", {}, 100, 60, 60},
        {"a window past the run's end", {10}, 1000, 30, 20},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LongestWait(c.times, c.until, c.runEnd), c.longest) << c.what;
}

TEST(Pacing, TheMedianCountsWhatWasNotReachedAsLongerThanAll) {
    // An empty value means not reached and ranks after every number: 1, none, 2 is ordered 1, 2,
    // none, with 2 in the middle. For 1, 2, none, none the middle pair is 2 and none, which has no
    // mean, so the median is empty too.
    const std::optional<double> no;
    const struct Case {
        const char* what;
        std::vector<std::optional<double>> values;
        std::optional<double> median;
    } cases[] = {
        {"odd count", {3.0, 1.0, 2.0}, 2.0},
        {"even count", {4.0, 1.0, 2.0, 3.0}, 2.5},
        {"one not reached moves the median up", {1.0, no, 2.0}, 2.0},
        {"most not reached", {1.0, no, no}, no},
        {"half not reached: the middle pair holds one", {1.0, 2.0, no, no}, no},
        {"none", {}, no},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MedianReached(c.values), c.median) << c.what;
}

TEST(Pacing, TheSummaryTakesEachSeedsLawnsWaitsAndGoals) {
    BalanceResult fast, slow, stuck;
    fast.seed = 1, slow.seed = 2, stuck.seed = 3;
    fast.seconds = slow.seconds = stuck.seconds = 3600;
    fast.lawnsAt = {1500, 2250}; // a second lawn of 750 s
    slow.lawnsAt = {1800, 2700}; // 900 s
    stuck.lawnsAt = {2400};      // no second lawn in the run
    // The waits here are 10, 30, 60 and then 3500 to the end of the run. The slow seed's longest
    // is 3400, from 100 to 3500; its last 100 s begin after the first 30 minutes.
    fast.purchases = {10, 40, 100};
    slow.purchases = {30, 100, 3500};
    stuck.purchases = {5};
    // Only this seed reaches goals, its longest gap being 3300 s from 300 to the end; the other
    // two wait the whole 3600 s.
    fast.goalsAt = {100, 300};
    const PacingSummary s = SummarisePacing({fast, slow, stuck});
    EXPECT_EQ(s.seeds, (std::vector<std::uint64_t>{1, 2, 3}));
    // The middle one of 1500, 1800 and 2400.
    EXPECT_EQ(s.firstLawn, 1800.0);
    EXPECT_EQ(s.secondLawn, 900.0) << "the stuck seed's second lawn is longer than any";
    // 900 s against 1800 s.
    EXPECT_EQ(s.secondLawnShare, 0.5);
    EXPECT_EQ(s.longestPurchaseWait, (std::vector<double>{3500, 3400, 3595}));
    EXPECT_EQ(s.longestGoalGap, (std::vector<double>{3300, 3600, 3600}));
    // The slow and stuck seeds tie at a goal gap of 3600 s, and the line names the first of them,
    // seed 2.
    EXPECT_EQ(PacingLines(s),
              (std::vector<std::string>{
                  "first lawn: median 30.0 min; second lawn: median 15.0 min, 50 % of the first",
                  "longest wait between purchases in the first 30 min: 3595.0 s (seed 3)",
                  "longest gap between goals in the first hour: 3600.0 s (seed 2)"}));
    const nlohmann::json line = PacingLine(s);
    EXPECT_EQ(line["pacing"]["firstLawn"], 1800.0);
    EXPECT_EQ(line["pacing"]["secondLawnShare"], 0.5);
    EXPECT_EQ(line["pacing"]["longestPurchaseWait30Min"],
              nlohmann::json({{"longest", 3595.0}, {"seed", 3}, {"bySeed", {3500.0, 3400.0, 3595.0}}}));

    // With the stuck seed alone there is no second lawn to take a median of, so the figure and its
    // share are null rather than 0.
    const nlohmann::json none = PacingLine(SummarisePacing({stuck}))["pacing"];
    EXPECT_TRUE(none["secondLawn"].is_null()) << "no seed had a second lawn";
    EXPECT_TRUE(none["secondLawnShare"].is_null());
}

} // namespace
} // namespace sim::test
