// Generation-checked identifiers of scene objects: an index into the scene's slot table and the
// generation of that slot, so an id of a destroyed object never resolves to its successor.
#pragma once

#include <cstdint>
#include <functional>

namespace eng {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; ///< 0 means "no object"

    bool IsNull() const { return generation == 0; }
    bool operator==(const ObjectId&) const = default;
};

} // namespace eng

template <> struct std::hash<eng::ObjectId> {
    size_t operator()(const eng::ObjectId& id) const noexcept {
        // Through 64 bits: size_t is 32 bits wide on wasm32 and 32-bit phones.
        return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(id.generation) << 32) | id.index);
    }
};
