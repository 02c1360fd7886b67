#include "game/workshop/ComponentsBelow.h"

#include "engine/core/Transform.h"

namespace game {

namespace {

// One word into the fingerprint, in order (a word at a time: this walk is what has to stay cheap).
void Mix(std::uint64_t& h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

void Walk(const eng::Object& o, std::uint64_t& h) {
    Mix(h, (static_cast<std::uint64_t>(o.id().generation) << 32) | o.id().index);
    Mix(h, o.behaviours().size());
    for (const auto& b : o.behaviours())
        Mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(b.get())));
    for (const eng::Transform* c : o.transform().children())
        Walk(c->object(), h);
    Mix(h, 0xFFu); // the end of the children: the same objects under other parents differ
}

} // namespace

std::uint64_t HierarchyFingerprint(const eng::Object& root) {
    std::uint64_t h = 0;
    Walk(root, h);
    return h;
}

} // namespace game
