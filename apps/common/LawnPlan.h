// The lawn from above at one moment, as plain data on the ground's plane (world x across the
// lanes, world z along them): the grass field's outline, every tuft cut or standing, the lanes
// the mower drove, the turn and end markers, the checkpoint, the mower and its blades. What the
// simulator's map draws; read from the scene, which it leaves as it was.
#pragma once

#include "engine/math/Math.h"

#include <vector>

namespace eng {
class Scene;
}

namespace game {

struct LawnPlan {
    /// A volume seen from above: the corners of its box's level section, in order round it.
    using Footprint = std::vector<eng::Vec2>;
    struct Rect {
        eng::Vec2 min{0.0f};
        eng::Vec2 max{0.0f};
    };
    struct Tuft {
        eng::Vec2 at{0.0f};
        bool cut = false;
    };

    std::vector<Rect> outlines; ///< each grass field's grid as built (GrassManager::GetOutline)
    std::vector<Tuft> tufts;
    float tuftSpacing = 0.0f; ///< the grid's spacing (the first field's)
    /// Where the mower drove since the field's last reset, in order.
    std::vector<eng::Vec2> driven;
    std::vector<Footprint> activeTurns; ///< the field's turn marker the mower turns at next
    std::vector<Footprint> idleTurns;   ///< the field's other turn markers
    std::vector<Footprint> endMarkers;
    std::vector<Footprint> checkpoints;
    std::vector<Footprint> blades;
    bool hasMower = false;
    eng::Vec2 mowerAt{0.0f};
    eng::Vec2 mowerHeading{0.0f, 1.0f}; ///< unit length
    float cutWidth = 0.0f;              ///< across the mower

    /// The whole plan's extent: the outlines, or, without one, everything else in it.
    Rect Extent() const;
};

/// The plan of `scene` now, with `driven` as the lanes driven.
LawnPlan ReadLawnPlan(const eng::Scene& scene, std::vector<eng::Vec2> driven);

} // namespace game
