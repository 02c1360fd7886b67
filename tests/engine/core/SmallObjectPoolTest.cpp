// The pool behind scene objects and behaviours, and the reusable scratch vectors of hot paths.
#include "engine/core/SmallObjectPool.h"

#include "engine/core/Scratch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using eng::SmallObjectPool;

// Holds all blocks at once, because overlap can only be seen between blocks that are live
// together. The sizes include neighbours such as 16 and 17 or 1024 and 1025, where rounding to a
// cell size is most likely to go wrong.
TEST(SmallObjectPool, CellsOfEverySizeAreAlignedAndNeverOverlap) {
    struct Block {
        std::uintptr_t begin;
        std::size_t size;
    };
    std::vector<Block> blocks;
    std::vector<std::pair<void*, std::size_t>> taken;
    for (std::size_t size : {1u, 8u, 16u, 17u, 96u, 240u, 344u, 1024u, 1025u, 5000u}) {
        for (int i = 0; i < 5000; ++i) { // more than one chunk of each size
            void* p = SmallObjectPool::Allocate(size);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << size;
            // Writes the full requested size, so a cell that is too small would damage its
            // neighbour or the pool's own data.
            std::memset(p, 0xAB, size);
            blocks.push_back({reinterpret_cast<std::uintptr_t>(p), size});
            taken.emplace_back(p, size);
        }
    }
    // Once sorted by address, comparing neighbours is enough: a 17-byte block starting at 100
    // requires the next to start at 117 or later.
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < blocks.size(); ++i)
        ASSERT_GE(blocks[i].begin, blocks[i - 1].begin + blocks[i - 1].size) << "cells overlap";
    // Free takes the size that was requested, so each pointer is stored together with it.
    for (auto [p, size] : taken)
        SmallObjectPool::Free(p, size);
}

TEST(SmallObjectPool, PooledClassesGoThroughTheirVirtualDestructor) {
    struct Base : eng::PoolAllocated {
        virtual ~Base() = default;
    };
    struct Derived final : Base {
        explicit Derived(int* destroyed) : destroyed(destroyed) {}
        ~Derived() override { ++*destroyed; }
        int* destroyed;
        // Makes the derived object far larger than its base, so a delete using the base's size
        // would return the wrong amount.
        char payload[300] = {};
    };
    int destroyed = 0;
    for (int i = 0; i < 1000; ++i) {
        Base* b = new Derived(&destroyed);
        delete b; // the sized delete receives the derived size
    }
    EXPECT_EQ(destroyed, 1000);
}

TEST(Scratch, NestedUsesKeepTheirOwnItems) {
    eng::Scratch<int> outer;
    outer->assign({1, 2, 3});
    {
        eng::Scratch<int> inner;
        EXPECT_TRUE(inner->empty());
        // The inner vector grows while the outer one is in use. Had both been given the same
        // storage, the outer's three items would be gone.
        inner->assign(100, 7);
    }
    EXPECT_EQ(*outer, (std::vector<int>{1, 2, 3}));
    eng::Scratch<int> again; // takes the kept storage, emptied
    EXPECT_TRUE(again->empty());
}

} // namespace
