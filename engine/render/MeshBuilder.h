// Builds the vertex lists of the primitive shapes (and of custom data) that a MeshDesc names.
// Shapes are made in a unit space and stretched to their size, so every primitive can be an
// ellipse or a box of any proportions while its normals stay correct.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/MeshDesc.h"

namespace eng {

/// The vertex lists of `desc`; throws std::invalid_argument naming the bad field (a size that
/// is negative or not finite, segments outside 0..kMaxSegments, custom indices out of range).
MeshData BuildMeshData(const MeshDesc& desc);
/// Throws what BuildMeshData would for the fields of `desc` (sizes, centre, segments), without
/// building anything: loaders check a description when they read it.
void CheckMeshDesc(const MeshDesc& desc);

} // namespace eng
