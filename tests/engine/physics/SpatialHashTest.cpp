#include "engine/physics/SpatialHash.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <set>

using namespace eng;

namespace {

// Every query returns exactly the items whose boxes overlap it, across sizes from a millimetre
// to a hundred units, after the table has grown and after removals.
TEST(SpatialHash, QueriesFindEveryOverlappingItem) {
    std::vector<Aabb> boxes;
    SpatialHash hash;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-200.0f, 200.0f);
    std::uniform_real_distribution<float> logSize(-3.0f, 2.0f);
    for (uint32_t i = 0; i < 6000; ++i) {
        const Vec3 c(pos(rng), pos(rng) * 0.1f, pos(rng));
        const Vec3 half(std::pow(10.0f, logSize(rng)), std::pow(10.0f, logSize(rng)),
                        std::pow(10.0f, logSize(rng)));
        boxes.push_back(Aabb{c - half, c + half});
        hash.Insert(i, boxes.back());
    }
    std::set<uint32_t> removed;
    for (uint32_t i = 0; i < 6000; i += 7) {
        hash.Remove(i);
        removed.insert(i);
    }
    EXPECT_GT(hash.BucketCount(), 4096u);
    for (int q = 0; q < 300; ++q) {
        const Vec3 c(pos(rng), pos(rng) * 0.1f, pos(rng));
        const Vec3 half(std::pow(10.0f, logSize(rng)));
        const Aabb query{c - half, c + half};
        std::set<uint32_t> found;
        hash.Query(query, [&](uint32_t i) { found.insert(i); });
        for (uint32_t i = 0; i < boxes.size(); ++i) {
            const bool present = !removed.count(i);
            ASSERT_EQ(found.count(i) == 1, present && boxes[i].Overlaps(query))
                << "query " << q << " item " << i;
            if (present) {
                ASSERT_EQ(hash.BoxOf(i).min, boxes[i].min);
            }
        }
    }
}

// Items moved a little (staying in their cell) or far (changing cell or level) are found where
// they are now and no longer where they were.
TEST(SpatialHash, MovedItemsAreFoundWhereTheyAre) {
    std::vector<Aabb> boxes;
    SpatialHash hash;
    for (uint32_t i = 0; i < 100; ++i) {
        const Vec3 c(static_cast<float>(i), 0.0f, 0.0f);
        boxes.push_back(Aabb{c - Vec3(0.2f), c + Vec3(0.2f)});
        hash.Insert(i, boxes.back());
    }
    auto found = [&](const Aabb& q) {
        std::set<uint32_t> out;
        hash.Query(q, [&](uint32_t i) {
            if (boxes[i].Overlaps(q)) out.insert(i);
        });
        return out;
    };
    const Aabb small{Vec3(50.05f, -0.2f, -0.2f), Vec3(50.45f, 0.2f, 0.2f)};
    hash.Move(50, small);
    boxes[50] = small;
    const Aabb far{Vec3(-500.0f), Vec3(-490.0f)};
    hash.Move(10, far);
    boxes[10] = far;
    // Same size, another cell: relinked on its level; then removed from where it went.
    const Aabb shifted{boxes[20].min + Vec3(0.0f, 0.0f, 7.0f), boxes[20].max + Vec3(0.0f, 0.0f, 7.0f)};
    hash.Move(20, shifted);
    boxes[20] = shifted;
    EXPECT_EQ(found(Aabb{Vec3(50.4f, 0, 0), Vec3(50.4f, 0, 0)}), (std::set<uint32_t>{50}));
    EXPECT_EQ(found(Aabb{Vec3(-495.0f), Vec3(-495.0f)}), (std::set<uint32_t>{10}));
    EXPECT_TRUE(found(Aabb{Vec3(10, 0, 0), Vec3(10, 0, 0)}).empty());
    EXPECT_TRUE(found(Aabb{Vec3(20, 0, 0), Vec3(20, 0, 0)}).empty());
    EXPECT_EQ(found(Aabb{Vec3(20, 0, 7), Vec3(20, 0, 7)}), (std::set<uint32_t>{20}));
    EXPECT_EQ(found(Aabb{Vec3(19, 0, 0), Vec3(21, 0, 0)}), (std::set<uint32_t>{19, 21}));
    hash.Remove(20);
    EXPECT_FALSE(hash.Contains(20));
    EXPECT_TRUE(found(Aabb{Vec3(20, 0, 7), Vec3(20, 0, 7)}).empty());
}

// Levels with few items keep them in a list rather than in cells, and switch to cells when they
// fill up. Random inserts, moves (within and between levels) and removals on levels below, at
// and above that switch, with the table growing on the way, keep every query exact: small ones,
// and ones so wide that they read the whole table.
TEST(SpatialHash, QueriesStayExactAsLevelsFillAndEmpty) {
    constexpr uint32_t kItems = 3000;
    std::vector<std::optional<Aabb>> boxes(kItems);
    SpatialHash hash;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-30.0f, 30.0f);
    // Half-extents by class: a crowd, a few hundred, around the switch, a handful.
    const float halves[] = {0.05f, 0.7f, 6.0f, 40.0f};
    auto randomBox = [&](uint32_t i) {
        const float h = halves[i % 499 == 0 ? 3 : i % 97 == 0 ? 2 : i % 13 == 0 ? 1 : 0];
        const Vec3 c(pos(rng), pos(rng) * 0.1f, pos(rng));
        return Aabb{c - Vec3(h), c + Vec3(h)};
    };
    auto check = [&](const Aabb& query, int step) {
        std::set<uint32_t> found;
        hash.Query(query, [&](uint32_t i) { found.insert(i); });
        for (uint32_t i = 0; i < kItems; ++i)
            ASSERT_EQ(found.count(i) == 1, boxes[i] && boxes[i]->Overlaps(query))
                << "step " << step << " item " << i;
    };
    std::uniform_int_distribution<uint32_t> pick(0, kItems - 1);
    for (int step = 0; step < 20000; ++step) {
        const uint32_t i = pick(rng);
        if (!boxes[i]) {
            boxes[i] = randomBox(i);
            hash.Insert(i, *boxes[i]);
        } else if (step % 3 == 0) {
            hash.Remove(i);
            boxes[i].reset();
        } else {
            // A small shift keeps the level; every fifth move takes the size of another class.
            const Vec3 shift(pos(rng) * 0.02f, 0.0f, pos(rng) * 0.02f);
            Aabb to{boxes[i]->min + shift, boxes[i]->max + shift};
            if (step % 5 == 0) to = randomBox(pick(rng));
            hash.Move(i, to);
            boxes[i] = to;
        }
        if (step % 500 == 0) {
            const Vec3 c(pos(rng), 0.0f, pos(rng));
            check(Aabb{c - Vec3(2.0f), c + Vec3(2.0f)}, step);
            check(Aabb{Vec3(-1e6f), Vec3(1e6f)}, step);
        }
    }
}

// A query for some kinds finds every overlapping item of those kinds, also after items changed
// kind in place or moved to another level, and after the table grew; a level holding only other
// kinds is not searched at all.
TEST(SpatialHash, QueriesForSomeKindsFindEveryItemOfThoseKinds) {
    std::vector<Aabb> boxes;
    std::vector<uint8_t> kinds;
    SpatialHash hash;
    // A dense field of small items of kind 8 (tufts) and a few large ones of kind 0 (blades).
    for (uint32_t i = 0; i < 5000; ++i) {
        const Vec3 c(static_cast<float>(i % 70) * 0.25f, 0.0f, static_cast<float>(i / 70) * 0.25f);
        const bool large = i % 500 == 0;
        const Vec3 half(large ? 0.6f : 0.08f);
        boxes.push_back(Aabb{c - half, c + half});
        kinds.push_back(large ? 0 : 8);
        hash.Insert(i, boxes.back(), kinds.back());
    }
    // Some change kind where they are (same cell), one moves to a larger level as kind 3.
    for (uint32_t i = 1; i < 5000; i += 97) {
        kinds[i] = 5;
        hash.Move(i, boxes[i], 5);
    }
    const Aabb wide{Vec3(3.0f, -2.0f, 3.0f), Vec3(9.0f, 2.0f, 9.0f)};
    hash.Move(2, wide, 3);
    boxes[2] = wide;
    kinds[2] = 3;

    for (uint32_t mask :
         {1u << 8, 1u << 0, 1u << 5, 1u << 3, (1u << 0) | (1u << 5), SpatialHash::kAllKinds}) {
        for (float x = 0.0f; x < 18.0f; x += 1.7f) {
            const Aabb query{Vec3(x, -0.1f, x * 0.6f), Vec3(x + 0.5f, 0.1f, x * 0.6f + 0.5f)};
            std::set<uint32_t> found;
            hash.Query(
                query, [&](uint32_t i) { found.insert(i); }, mask);
            for (uint32_t i = 0; i < boxes.size(); ++i) {
                if (((mask >> kinds[i]) & 1u) && boxes[i].Overlaps(query)) {
                    ASSERT_TRUE(found.count(i)) << "mask " << mask << " item " << i;
                }
            }
        }
    }
    // Only the blades' kind: the tufts' level is skipped, so none of them comes back.
    std::set<uint32_t> blades;
    hash.Query(
        Aabb{Vec3(0.0f), Vec3(18.0f)}, [&](uint32_t i) { blades.insert(i); }, 1u << 0);
    EXPECT_TRUE(std::none_of(blades.begin(), blades.end(), [&](uint32_t i) { return kinds[i] == 8; }));
}

} // namespace
