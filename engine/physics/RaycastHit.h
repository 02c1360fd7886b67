// The nearest volume a ray meets, as a physics world reports it.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/VolumeId.h"

#include <cstdint>

namespace eng {

/// Where a ray first enters a volume.
struct RaycastHit {
    VolumeId id;
    uint64_t user = 0;
    /// World units along the ray from its origin.
    float distance = 0.0f;
    /// World point of entry.
    Vec3 point{0.0f};
};

} // namespace eng
