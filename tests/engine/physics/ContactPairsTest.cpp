#include "engine/physics/ContactPairs.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>

using namespace eng;

namespace {

std::pair<uint32_t, uint32_t> Ordered(uint32_t a, uint32_t b) {
    return {std::min(a, b), std::max(a, b)};
}

std::set<uint32_t> PartnersOf(ContactPairs& pairs, uint32_t a) {
    std::set<uint32_t> out;
    pairs.ForEachPartner(a, [&](uint32_t p) { out.insert(p); });
    return out;
}

// Random pairings and unpairings among a few volumes, against a plain set of pairs: every list
// stays whole through unlinking from its head, middle and tail, and nodes are reused.
TEST(ContactPairs, FollowsASetOfPairsThroughRandomChanges) {
    ContactPairs pairs;
    std::set<std::pair<uint32_t, uint32_t>> model;
    std::mt19937 rng(11);
    std::uniform_int_distribution<uint32_t> volume(0, 11);
    for (int step = 0; step < 4000; ++step) {
        const uint32_t a = volume(rng), b = volume(rng);
        if (a == b) continue;
        const int op = static_cast<int>(rng() % 10);
        if (op < 5) {
            if (!model.count(Ordered(a, b))) {
                pairs.Add(a, b);
                model.insert(Ordered(a, b));
            }
        } else if (op < 9) {
            EXPECT_EQ(pairs.Remove(a, b), model.erase(Ordered(a, b)) == 1);
        } else {
            pairs.RemoveAll(a);
            std::erase_if(model, [&](const auto& p) { return p.first == a || p.second == a; });
        }
        ASSERT_EQ(pairs.Count(), model.size());
        for (uint32_t x = 0; x < 12; ++x) {
            std::set<uint32_t> expected;
            for (const auto& [p, q] : model) {
                if (p == x) expected.insert(q);
                if (q == x) expected.insert(p);
            }
            ASSERT_EQ(PartnersOf(pairs, x), expected) << "volume " << x << " at step " << step;
            ASSERT_EQ(pairs.Any(x), !expected.empty());
            for (uint32_t y = 0; y < 12; ++y)
                ASSERT_EQ(pairs.Has(x, y), model.count(Ordered(x, y)) == 1);
        }
    }
}

// A visitor may end the pair it is visiting; the walk goes on to the rest of the list.
TEST(ContactPairs, VisitorMayUnpairTheVisitedPartner) {
    ContactPairs pairs;
    for (uint32_t p : {1u, 2u, 3u, 4u, 5u})
        pairs.Add(0, p);
    pairs.Add(2, 3);
    std::set<uint32_t> seen;
    pairs.ForEachPartner(0, [&](uint32_t p) {
        seen.insert(p);
        if (p % 2 == 1) pairs.Remove(0, p);
    });
    EXPECT_EQ(seen, (std::set<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(PartnersOf(pairs, 0), (std::set<uint32_t>{2, 4}));
    EXPECT_TRUE(pairs.Has(3, 2));
    EXPECT_FALSE(pairs.Any(1));
    EXPECT_FALSE(pairs.Has(7, 9)); // never seen: no list at all
}

} // namespace
