// Storage for the engine's many small, long-lived objects (scene objects and behaviours: a lawn
// holds millions). Sizes are rounded up to 16 bytes; each size has its own free list, filled from
// 64 KiB chunks, so an object costs its size and nothing more, and freeing and taking one are a
// few instructions. Chunks are kept for reuse until the process ends. Larger sizes go to the
// general heap. Like the rest of the engine it is used from one thread.
#pragma once

#include <cstddef>

namespace eng {

class SmallObjectPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 1024;

    /// Storage for one object of `size` bytes, aligned as the general heap aligns (types that ask
    /// for more alignment than `new` gives are not pooled).
    static void* Allocate(std::size_t size);
    /// Gives back storage that Allocate returned for the same `size`.
    static void Free(void* p, std::size_t size) noexcept;
};

/// Derive from this to have `new` and `delete` of the class (and its subclasses) use the pool.
/// Deleting through a base pointer needs a virtual destructor, as always.
struct PoolAllocated {
    static void* operator new(std::size_t size) { return SmallObjectPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { SmallObjectPool::Free(p, size); }
};

} // namespace eng
