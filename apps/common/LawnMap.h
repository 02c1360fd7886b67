// The simulator's map: a LawnPlan drawn from straight above onto a picture of the engine's
// Canvas, the view fitted to the grass outline and the markers. World x runs to the right, world
// z upwards (the far end of the lanes at the top). The overlay's colours (DesignerColours.h), and
// the tufts: standing green, cut straw.
#pragma once

#include "apps/common/LawnPlan.h"
#include "engine/image/Canvas.h"
#include "engine/image/PlanView.h"

namespace game {

inline constexpr eng::Color kMapGround{0.24f, 0.2f, 0.15f, 1.0f};
inline constexpr eng::Color kMapStandingTuft{0.12f, 0.5f, 0.14f, 1.0f};
inline constexpr eng::Color kMapCutTuft{0.86f, 0.8f, 0.5f, 1.0f};
inline constexpr eng::Color kMapMower{0.1f, 0.1f, 0.1f, 1.0f};

/// The smallest and largest length of the map's longer side, in pixels.
inline constexpr int kMinMapSize = 16;
inline constexpr int kMaxMapSize = 4096;
inline constexpr int kDefaultMapSize = 1024;

/// Where the plan's ground points lie on its map of longer side `size` pixels.
eng::PlanView LawnMapView(const LawnPlan& plan, int size);
/// The map of `plan`, its longer side `size` pixels (kMinMapSize to kMaxMapSize).
eng::Canvas DrawLawnMap(const LawnPlan& plan, int size);

} // namespace game
