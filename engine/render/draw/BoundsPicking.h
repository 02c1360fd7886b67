// What is drawn under a pixel, by the boxes of the drawn meshes: a tool's click on anything the
// picture shows, whether or not it takes pointer input. The cameras are tried top-most first
// (an interface drawn over the world wins), each with the renderers of the layers it draws.
#pragma once

#include "engine/core/Refs.h"
#include "engine/math/Math.h"

#include <optional>

namespace eng {

class Scene;

struct BoundsHit {
    ObjectRef object;      ///< the renderer's object
    float distance = 0.0f; ///< world units from the camera's near plane to where its ray enters the box
};

/// The drawn renderer whose world box the ray through `screen` (pixels, y up) enters first,
/// through the top-most enabled camera whose viewport holds the pixel and that sees one; a box
/// around the camera itself is passed over. Nothing when no camera shows one there.
std::optional<BoundsHit> PickDrawnObject(const Scene& scene, const Vec2& screen);

} // namespace eng
