// An allocator that takes its storage from the small-object pool, for the short arrays that
// millions of scene objects each hold (their behaviours, their children): the pool hands out
// exact 16-byte granules where the general heap adds a header and rounds up to 32 bytes.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/SmallObjectPool.h"

namespace eng {

template <typename T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {} // NOLINT: rebinding is implicit

    T* allocate(std::size_t n) { return static_cast<T*>(SmallObjectPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { SmallObjectPool::Free(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

/// A vector whose storage comes from the small-object pool.
template <typename T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

} // namespace eng
