// The memory a GL driver needs to start. A software driver (Mesa's llvmpipe) does not survive
// running out of address space: it crashes or waits for ever on its own threads instead of
// failing. Under an address-space limit (ulimit -v) the game enters the driver only with room to
// spare, and otherwise ends with the reason.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace desktop {

/// Address space, in bytes, a GL context and the game's renderer take at most once started
/// (llvmpipe's threads, their stacks and its compiled shaders, with the allocator's arenas capped).
inline constexpr std::size_t kDriverRoom = std::size_t{768} << 20;

/// Keeps the allocator from giving each of the driver's threads an arena of its own: each one
/// reserves 64 MB or more of address space, so a driver with a thread per core would need gigabytes.
void CapAllocatorArenas();

/// The address-space limit and what the process maps now; no limit when none is set or it cannot be read.
struct AddressSpace {
    std::optional<std::size_t> limit;
    std::size_t used = 0;
};
AddressSpace CurrentAddressSpace();

/// "" when `space` leaves the driver `room`, else why the driver is not started.
std::string DriverRoomShortfall(const AddressSpace& space, std::size_t room = kDriverRoom);

} // namespace desktop
