// Walks a scene once per frame and sorts what it meets: cameras (in drawing order), renderers
// (instanced ones into the batches, the rest as plain mesh draws), world and overlay labels and
// playing particle bursts. Nothing below an inactive object, no disabled behaviour and no
// renderer without a mesh is taken. Large parts holding only instanced renderers are kept from
// frame to frame instead of walked (KeptInstances). Plain data: no GL.
#pragma once

#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/InstanceBatches.h"
#include "engine/render/draw/KeptInstances.h"

#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

namespace eng {

class Behaviour;
class Scene;
class TextLabel;
class Transform;

/// What one walk found besides the mesh draws.
struct GatheredScene {
    std::vector<Camera*> cameras; ///< in drawing order (CameraRegistry::SortByDepth)
    std::vector<const TextLabelBase*> worldLabels;
    std::vector<const TextLabel*> overlayLabels;
    std::vector<const ParticleBurst*> bursts;

    void Clear();
};

class SceneGatherer {
public:
    /// Fills `out` and `meshes` (cleared first) from `scene`; instanced renderers go to `batches`
    /// (whose frame must have begun).
    void Gather(Scene& scene, InstanceBatches& batches, GatheredScene& out, std::vector<MeshDraw>& meshes);
    /// After Gather, before the batches settle: stages again the kept cells that changed or that
    /// one of `views` sees.
    void RestageKept(const std::vector<KeptInstances::View>& views, InstanceBatches& batches) {
        _kept.Restage(views, batches);
    }

private:
    enum class Kind : std::uint8_t { None, Renderer, Camera, Label3D, Label, Burst };
    Kind KindOf(const Behaviour& b);
    void AddRenderer(const Renderer& r, InstanceBatches& batches, std::vector<MeshDraw>& meshes);

    int _mainTexId = -1;
    std::vector<const Transform*> _stack;
    std::vector<std::pair<const std::type_info*, Kind>> _kinds; ///< behaviour types met so far
    KeptInstances _kept{[this](const Behaviour& b) {
        switch (KindOf(b)) {
        case Kind::None:
            return KeptInstances::Role::Ignored;
        case Kind::Renderer:
            return KeptInstances::Role::Renderer;
        default:
            return KeptInstances::Role::Walked;
        }
    }};
};

} // namespace eng
