#include "engine/physics/SpatialHash.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace eng;

namespace {

// Every query must return at least the items whose boxes overlap it, across sizes from a
// millimetre to a hundred units, after the table has grown and after removals.
TEST(SpatialHash, QueriesFindEveryOverlappingItem) {
    std::vector<Aabb> boxes;
    SpatialHash hash([&](uint32_t i) { return boxes[i]; });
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
        hash.Remove(i, boxes[i]);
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
            if (present && boxes[i].Overlaps(query)) {
                ASSERT_TRUE(found.count(i)) << "query " << q << " item " << i;
            }
            if (!present) {
                ASSERT_FALSE(found.count(i)) << "removed item " << i << " returned";
            }
        }
    }
}

// Items moved a little (staying in their cell) or far (changing cell or level) are found where
// they are now and no longer where they were.
TEST(SpatialHash, MovedItemsAreFoundWhereTheyAre) {
    std::vector<Aabb> boxes;
    SpatialHash hash([&](uint32_t i) { return boxes[i]; });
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
    hash.Move(50, boxes[50], small);
    boxes[50] = small;
    const Aabb far{Vec3(-500.0f), Vec3(-490.0f)};
    hash.Move(10, boxes[10], far);
    boxes[10] = far;
    EXPECT_EQ(found(Aabb{Vec3(50.4f, 0, 0), Vec3(50.4f, 0, 0)}), (std::set<uint32_t>{50}));
    EXPECT_EQ(found(Aabb{Vec3(-495.0f), Vec3(-495.0f)}), (std::set<uint32_t>{10}));
    EXPECT_TRUE(found(Aabb{Vec3(10, 0, 0), Vec3(10, 0, 0)}).empty());
}

} // namespace
