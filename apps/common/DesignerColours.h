// The designer's colours, the same in the view's overlay and on the simulator's map, so one
// legend reads both.
#pragma once

#include "engine/math/Math.h"

namespace game::designer_colour {

// The grass field's outline is the editor's green wire box: pure green, opaque.
inline constexpr eng::Color kOutline{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr eng::Color kLanePath{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr eng::Color kWaypoint{0.2f, 0.6f, 1.0f, 1.0f};
inline constexpr eng::Color kTurnAroundMarker{0.05f, 0.05f, 0.05f, 1.0f};
inline constexpr eng::Color kTurnPath{1.0f, 0.3f, 1.0f, 1.0f};
inline constexpr eng::Color kActiveTurn{1.0f, 0.15f, 0.1f, 1.0f};
inline constexpr eng::Color kIdleTurn{1.0f, 0.6f, 0.1f, 1.0f};
inline constexpr eng::Color kEndMarker{0.6f, 0.2f, 1.0f, 1.0f};
inline constexpr eng::Color kCheckpoint{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr eng::Color kBlade{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr eng::Color kCutWidth{1.0f, 1.0f, 0.6f, 1.0f};
inline constexpr eng::Color kCameraHeight{0.7f, 0.7f, 0.7f, 1.0f};

} // namespace game::designer_colour
