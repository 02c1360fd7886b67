// A contact that began between two trigger volumes in one physics step.
#pragma once

#include "engine/physics/VolumeId.h"

#include <cstdint>

namespace eng {

/// Two volumes that began to touch; `a` is the one that moved, changed or was switched on.
struct Contact {
    VolumeId a;
    VolumeId b;
    uint64_t userA = 0;
    uint64_t userB = 0;
};

} // namespace eng
