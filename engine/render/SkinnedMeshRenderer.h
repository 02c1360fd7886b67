// A character-style mesh. The engine does no skinning: it draws the mesh rigidly, but keeps it a
// type of its own, because lookups ask for skinned renderers before plain ones.
#pragma once

#include "engine/render/Renderer.h"

namespace eng {

/// Draws `mesh` (or `shape`) rigidly at the object's pose; distinct from MeshRenderer.
class SkinnedMeshRenderer final : public Renderer {};

} // namespace eng
