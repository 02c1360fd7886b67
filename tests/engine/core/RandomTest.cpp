// Seeded random numbers: a seed gives the same draws on every platform (the integers are mapped
// onto their range by the engine, not the standard library, whose mappings differ), every value
// of a range comes up about equally often, both ends included, and the widest range works.
#include "engine/core/Random.h"

#include <climits>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

TEST(Random, ASeedGivesTheSameIntegersEverywhere) {
    // mt19937_64 is the same on every platform; these follow from it and the engine's mapping
    // alone, so a build whose draws differ plays another run.
    eng::Random r(1);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(r.RangeInt(0, 9));
    eng::Random again(1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(again.RangeInt(0, 9), draws[static_cast<size_t>(i)]);
    const std::vector<int> pinned = {8, 2, 0, 6, 4, 9, 8, 5};
    EXPECT_EQ(draws, pinned);
}

TEST(Random, EveryValueOfARangeComesUpAboutEquallyOften) {
    eng::Random r(7);
    std::map<int, int> counts;
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i)
        ++counts[r.RangeInt(-2, 3)];
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts.begin()->first, -2);
    EXPECT_EQ(counts.rbegin()->first, 3);
    for (const auto& [value, n] : counts)
        EXPECT_NEAR(n, kDraws / 6, kDraws / 60) << value;
}

TEST(Random, EdgeRanges) {
    eng::Random r(3);
    EXPECT_EQ(r.RangeInt(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        const int v = r.RangeInt(9, 4); // the ends either way round
        EXPECT_GE(v, 4);
        EXPECT_LE(v, 9);
    }
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        const int v = r.RangeInt(INT_MIN, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

} // namespace
