// The plain drawn mesh of a scene object.
#pragma once

#include "engine/render/Renderer.h"

namespace eng {

/// Draws `mesh` (or `shape`) with `materials` at the object's pose.
class MeshRenderer final : public Renderer {};

} // namespace eng
