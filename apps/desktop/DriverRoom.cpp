/*
 * Tells whether the address-space limit leaves a GL driver room to start. CurrentAddressSpace
 * fills in the limit only once the pages in use are known too, so a failed reading counts as no
 * limit and DriverRoomShortfall lets the driver start.
 */
#include "apps/desktop/DriverRoom.h"

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace desktop {

namespace {

std::string Megabytes(std::size_t bytes) {
    return std::to_string(bytes >> 20) + " MB";
}

} // namespace

void CapAllocatorArenas() {
#if defined(__GLIBC__)
    (void)mallopt(M_ARENA_MAX, 2);
#endif
}

AddressSpace CurrentAddressSpace() {
    AddressSpace space;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return space;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return space;
    unsigned long pages = 0;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    if (!read) return space;
    space.limit = static_cast<std::size_t>(limit.rlim_cur);
    space.used = static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return space;
}

std::string DriverRoomShortfall(const AddressSpace& space, std::size_t room) {
    if (!space.limit) return {};
    // Clamped at 0, since the unsigned difference would wrap to a huge number. With a limit of
    // 1024 MB and 300 MB used, 724 MB are left, less than the default 768, so the reason is
    // returned.
    const std::size_t left = space.used < *space.limit ? *space.limit - space.used : 0;
    if (left >= room) return {};
    return "not enough memory left to draw: " + Megabytes(left) + " of the " + Megabytes(*space.limit) +
           " the game may take (ulimit -v), and the GL driver needs about " + Megabytes(room);
}

} // namespace desktop
