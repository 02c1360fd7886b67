// What the designer view draws over the game's scene: the grass field's outline, the lane path
// and its waypoints, the turn-around tool's markers, the mower's turn path, the turn and end markers, the
// checkpoint, each blade's trigger volume and the cut width, the camera's locked height. The game's objects
// are read, never changed; the shapes go to the engine's DebugDraw, which knows nothing of them.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/draw/DebugDraw.h"

#include <string_view>
#include <vector>

namespace eng {
class Scene;
}

namespace game {

/// One colour of the overlay and what it stands for (the legend's line).
struct OverlayColour {
    std::string_view name;
    eng::Color color;
};

/// The overlay's colours in the order the legend lists them.
const std::vector<OverlayColour>& OverlayLegend();

/// Replaces what `out` holds with the overlay of `scene` as it is now, and the legend on the
/// left of a screen's area `areaHeight` pixels tall, between the level strip and the workshop.
void DrawDesignerOverlay(const eng::Scene& scene, float areaHeight, eng::DebugDraw& out);

} // namespace game
