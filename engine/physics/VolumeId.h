// Handle of a trigger volume in a physics world: a slot and the generation of that slot, so a
// handle kept past the volume's removal never reaches the volume that reuses the slot.
#pragma once

#include <cstdint>

namespace eng {

/// Refers to one volume of a PhysicsWorld; the default value refers to none.
struct VolumeId {
    uint32_t index = 0;
    /// Zero only in the null id; live volumes start at 1.
    uint32_t generation = 0;

    bool IsNull() const { return generation == 0; }
    bool operator==(const VolumeId&) const = default;
};

} // namespace eng
