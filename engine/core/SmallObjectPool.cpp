#include "engine/core/SmallObjectPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define MOWFORGE_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOWFORGE_POOL_BYPASS 1
#endif
#endif

#ifdef MOWFORGE_POOL_BYPASS

namespace eng {

// Under AddressSanitizer every object goes to the general heap, so that use after free and
// overruns are still caught.
void* SmallObjectPool::Allocate(std::size_t size) {
    return ::operator new(size);
}
void SmallObjectPool::Free(void* p, std::size_t) noexcept {
    ::operator delete(p);
}

} // namespace eng

#else

#include <array>
#include <memory>
#include <vector>

namespace eng {

namespace {

constexpr std::size_t kClasses = SmallObjectPool::kLargest / SmallObjectPool::kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeCell {
    FreeCell* next;
};

struct Pools {
    std::array<FreeCell*, kClasses> free{};
    // Per size: the unused end of its newest chunk.
    std::array<std::byte*, kClasses> fresh{};
    std::array<std::byte*, kClasses> freshEnd{};
    std::vector<std::unique_ptr<std::byte[]>> chunks;
};

Pools& ThePools() {
    // Never destroyed: objects may be freed by other static destructors at exit.
    static Pools* pools = new Pools;
    return *pools;
}

constexpr std::size_t ClassOf(std::size_t size) {
    return (size + SmallObjectPool::kGranule - 1) / SmallObjectPool::kGranule - 1;
}

} // namespace

void* SmallObjectPool::Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Pools& pools = ThePools();
    if (FreeCell* cell = pools.free[c]) {
        pools.free[c] = cell->next;
        return cell;
    }
    const std::size_t cellBytes = (c + 1) * kGranule;
    if (pools.freshEnd[c] - pools.fresh[c] < static_cast<std::ptrdiff_t>(cellBytes)) {
        // new[] of std::byte is aligned as `new` aligns; cells are multiples of 16 bytes.
        std::unique_ptr<std::byte[]> chunk(new std::byte[kChunkBytes]); // left uninitialised
        pools.fresh[c] = chunk.get();
        pools.freshEnd[c] = chunk.get() + kChunkBytes / cellBytes * cellBytes;
        pools.chunks.push_back(std::move(chunk));
    }
    void* p = pools.fresh[c];
    pools.fresh[c] += cellBytes;
    return p;
}

void SmallObjectPool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(p); // unsized: not every compiler enables sized deallocation
        return;
    }
    const std::size_t c = ClassOf(size);
    Pools& pools = ThePools();
    auto* cell = static_cast<FreeCell*>(p);
    cell->next = pools.free[c];
    pools.free[c] = cell;
}

} // namespace eng

#endif
