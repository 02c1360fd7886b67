// The lane path's turn-around tool in the running scene: one marker object per offset of the
// turn-around, placed from the end of the first lane, that the designer moves; applying copies
// the markers into the lane path builder and lays the path again with them.
#pragma once

#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "game/run/Postion2Name.h"

#include <cstddef>
#include <vector>

namespace game {

/// The object the markers are made under, below the lane path's object.
inline constexpr const char* kTurnAroundToolName = "TurnAroundTool";

/// The scene's turn-around tool: the first Postion2Name of the scene, or one made now under the
/// lane path builder's object, at the first lane's far end, with a marker at each of the builder's
/// offsets. Throws std::invalid_argument when the scene has no lane path builder.
Postion2Name& TurnAroundTool(eng::Scene& scene);

/// Puts marker `index` of the tool at `offset` from the lane end. Throws std::out_of_range naming
/// `index` when the tool has no such marker.
void MoveTurnAroundMarker(eng::Scene& scene, std::size_t index, const eng::Vec3& offset);

/// Copies the markers into the builder and lays the lane path again; the offsets applied.
std::vector<eng::Vec3> ApplyTurnAround(eng::Scene& scene);

} // namespace game
