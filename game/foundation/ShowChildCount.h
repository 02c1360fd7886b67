// A counter of an object's direct children, for looking at the object pool's root while the game
// runs. Nothing in play reads it.
#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>

namespace game {

class ShowChildCount final : public eng::Behaviour {
public:
    /// The number of direct children at the last `RefreshShow`.
    std::int32_t Count = 0;

    /// Sets `Count` to the number of direct children of this object.
    void RefreshShow();

    void Fields(eng::FieldVisitor& v) override;
};

} // namespace game
