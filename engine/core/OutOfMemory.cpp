#include "engine/core/OutOfMemory.h"

#include <new>

namespace eng {

namespace {
std::optional<std::string>& First() {
    static std::optional<std::string> first;
    return first;
}
} // namespace

void NoteIfOutOfMemory(const std::exception& e, std::string_view where) {
    if (!dynamic_cast<const std::bad_alloc*>(&e) || First()) return;
    // Kept short: the memory that is left may be little.
    try {
        First() = std::string(where) + ": " + e.what();
    } catch (const std::bad_alloc&) {
        First() = std::nullopt;
    }
}

std::optional<std::string> TakeOutOfMemory() {
    std::optional<std::string> taken = std::move(First());
    First().reset();
    return taken;
}

} // namespace eng
