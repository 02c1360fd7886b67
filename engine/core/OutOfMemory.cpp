#include "engine/core/OutOfMemory.h"

#include <algorithm>
#include <new>

namespace eng {

namespace {
// Written without allocating: memory is what ran out.
struct Note {
    char text[256] = {};
    std::size_t length = 0;
    bool noted = false;
};
Note& First() {
    static Note first;
    return first;
}
// Memory kept back from the start and given up when a failure is taken, so that saying what
// failed (and stopping) does not fail in turn on a heap that is still full.
struct Reserve {
    char* block = new (std::nothrow) char[1u << 20];
    ~Reserve() { delete[] block; }
    void Release() {
        delete[] block;
        block = nullptr;
    }
};
Reserve& KeptBack() {
    static Reserve reserve;
    return reserve;
}
const bool kReservedAtStart = (KeptBack(), true);

void Append(Note& n, std::string_view part) {
    const std::size_t room = sizeof(n.text) - n.length;
    const std::size_t count = std::min(room, part.size());
    std::copy_n(part.data(), count, n.text + n.length);
    n.length += count;
}
} // namespace

void NoteIfOutOfMemory(const std::exception& e, std::string_view where) {
    Note& n = First();
    if (!dynamic_cast<const std::bad_alloc*>(&e) || n.noted) return;
    n.noted = true;
    n.length = 0;
    Append(n, where);
    Append(n, ": ");
    Append(n, e.what());
}

std::optional<std::string> TakeOutOfMemory() {
    Note& n = First();
    if (!n.noted) return std::nullopt;
    n.noted = false;
    KeptBack().Release();
    return std::string(n.text, n.length);
}

} // namespace eng
