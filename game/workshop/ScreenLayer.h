// Where an object seen by one camera appears on the layer of another: the screen overlay's hints
// and messages point at slots and the mower, which other cameras draw, and keep clear of them.
#pragma once

#include "engine/math/Math.h"

#include <optional>
#include <vector>

namespace eng {
class Camera;
class Object;
class Renderer;
} // namespace eng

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

/// The layer of an overlay object as its scene's cameras stand now: the cameras are found once,
/// so a layout that asks for several points and boxes pays for them once. Valid while the
/// cameras stay (within one frame stage).
class ScreenLayer {
public:
    explicit ScreenLayer(const eng::Object& overlay);

    /// The point on the layer (at the overlay's depth) over the centre of `o`, as the first
    /// camera that sees `o` draws it; nothing when no camera sees the overlay, or none has `o` in
    /// front of it.
    std::optional<eng::Vec3> PointOf(const eng::Object& o) const;
    /// The box on the layer over everything drawn at and below `o`: the box round the drawn
    /// renderers' bounds seen by each camera (the first that sees them), its corners as that
    /// camera draws them; nothing when none of it is drawn and in front of a camera, or no camera
    /// sees the overlay.
    std::optional<LayerBox> BoxOf(const eng::Object& o) const;
    /// The same for these renderers (those at and below an object).
    std::optional<LayerBox> BoxOf(const std::vector<eng::Renderer*>& renderers) const;

private:
    /// The first camera that sees `o`.
    eng::Camera* For(const eng::Object& o) const;
    /// A screen point on the layer, at its depth.
    eng::Vec3 FromScreen(const eng::Vec3& screen) const;

    std::vector<eng::Camera*> _cameras; ///< in drawing order
    eng::Camera* _mine = nullptr;       ///< the first camera that sees the overlay
    float _depth = 0.0f;                ///< the overlay's distance from `_mine`
};

/// `ScreenLayer(overlay).PointOf(o)`.
std::optional<eng::Vec3> OnLayerOf(const eng::Object& overlay, const eng::Object& o);

/// `ScreenLayer(overlay).BoxOf(o)`.
std::optional<LayerBox> BoxOnLayerOf(const eng::Object& overlay, const eng::Object& o);

} // namespace game
