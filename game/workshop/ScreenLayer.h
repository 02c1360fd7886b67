// Where an object seen by one camera appears on the layer of another: the screen overlay's hints
// and messages point at slots and the mower, which other cameras draw, and keep clear of them.
#pragma once

#include "engine/math/Math.h"

#include <optional>

namespace eng {
class Object;
}

namespace game {

/// A box on a layer, in its x and y: lower-left and upper-right corners.
struct LayerBox {
    eng::Vec2 min{0.0f};
    eng::Vec2 max{0.0f};
    /// Whether the two share more than an edge.
    bool Overlaps(const LayerBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    LayerBox Grown(float by) const { return {min - eng::Vec2(by), max + eng::Vec2(by)}; }
};

/// The point on `overlay`'s layer (at its depth) over the centre of `o`, as the first camera that
/// sees `o` draws it; nothing when no camera sees `overlay`, or none has `o` in front of it.
std::optional<eng::Vec3> OnLayerOf(const eng::Object& overlay, const eng::Object& o);

/// The box on `overlay`'s layer over everything drawn at and below `o` (each renderer's box as
/// the first camera that sees it draws it); nothing when none of it is drawn and in front of a
/// camera, or no camera sees `overlay`.
std::optional<LayerBox> BoxOnLayerOf(const eng::Object& overlay, const eng::Object& o);

} // namespace game
