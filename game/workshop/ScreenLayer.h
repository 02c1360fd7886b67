// Where an object seen by one camera appears on the layer of another: the screen overlay's hints
// and messages point at slots and the mower, which other cameras draw.
#pragma once

#include "engine/math/Math.h"

#include <optional>

namespace eng {
class Object;
}

namespace game {

/// The point on `overlay`'s layer (at its depth) over the centre of `o`, as the first camera that
/// sees `o` draws it; nothing when no camera sees `overlay`, or none has `o` in front of it.
std::optional<eng::Vec3> OnLayerOf(const eng::Object& overlay, const eng::Object& o);

} // namespace game
