#include "engine/core/OwnedState.h"

#include <atomic>
#include <utility>

namespace eng {

std::size_t detail::NextOwnedSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void OwnedState::Clear() {
    while (!_made.empty()) {
        const std::size_t slot = _made.back();
        _made.pop_back();
        // Taken out first: a destructor that looks this type up finds nothing rather than itself.
        std::unique_ptr<Kept> owner = std::move(_entries[slot].owner);
        _entries[slot].value = nullptr;
        owner.reset();
    }
}

} // namespace eng
