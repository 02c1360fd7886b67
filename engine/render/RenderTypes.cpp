/*
 * Links five concrete behaviour classes to the names by which data can ask for them. Renderer
 * itself gets no entry; only the two classes derived from it do.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/ConstantMotion.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/PositionConstraint.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace eng {

void RegisterRenderTypes(TypeRegistry& types) {
    types.Register<MeshRenderer>("MeshRenderer");
    types.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    types.Register<ParticleBurst>("ParticleBurst");
    types.Register<PositionConstraint>("PositionConstraint");
    types.Register<ConstantMotion>("ConstantMotion");
}

} // namespace eng
