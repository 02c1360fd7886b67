// Builds a frame's DrawList from a scene: gathers it (SceneGatherer), settles the instanced
// cells, then for each camera that draws takes what it sees (its culling mask; instanced cells
// only where its view volume touches them), the opaque meshes in the scene's order and the
// see-through ones far to near, and the debug shapes when it sees their layer; lays the overlay out on the
// screen's area; reads the vignette. Plain data: no GL, so the whole of it is tested without a context.
// Steady state allocates nothing: every list is kept and reused.
#pragma once

#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/InstanceBatches.h"
#include "engine/render/draw/SceneGatherer.h"
#include "engine/ui/TextLabel3D.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class DebugDraw;
class PostProcessProfile;
class Scene;

struct DrawSettings {
    /// Interface labels are laid out on a reference screen this many pixels high and scaled to
    /// the screen's area; 0 lays them out 1:1 in framebuffer pixels.
    float referenceHeight = 0.0f;
    /// The post-processing profile whose vignette is drawn; nullptr: the current runtime's
    /// `PostProcessProfile` service, if any.
    const PostProcessProfile* profile = nullptr;
    /// The lines, boxes and labels drawn over the scene; nullptr: the current runtime's
    /// `DebugDraw` service, if any.
    const DebugDraw* debug = nullptr;
};

class DrawListBuilder {
public:
    /// The instanced shaders' layouts and their batches, kept from frame to frame.
    InstanceBatches& batches() { return _batches; }
    const InstanceBatches& batches() const { return _batches; }

    /// Starts a new frame and builds its list for a `width` × `height` framebuffer.
    const DrawList& Build(Scene& scene, int width, int height, const DrawSettings& settings = {});
    /// Ends the frame built last (see InstanceBatches::EndFrame).
    void EndFrame(std::uint64_t pruneAfterFrames) { _batches.EndFrame(pruneAfterFrames); }

    const DrawList& list() const { return _list; }
    /// Frames built so far.
    std::uint64_t frame() const { return _frame; }

private:
    /// Where a camera draws this frame and from where.
    struct CameraFrame {
        PixelRect viewport;
        Mat4 view{1.0f};
        Mat4 viewProj{1.0f};
    };
    void FrameCameras();
    void AddCamera(const Camera& cam, const CameraFrame& frame, std::uint32_t slot);
    void AddMeshes(CameraDraw& camera);
    void AddWorldText(CameraDraw& camera);
    void AddDebug(CameraDraw& camera);
    void ReadDebug(const DebugDraw* debug);
    void AddCells(const Camera& cam, const Mat4& viewProj);
    void AddOverlay(float referenceHeight);
    void ReadVignette(const PostProcessProfile* profile);
    void CountInstances();

    SceneGatherer _gatherer;
    GatheredScene _gathered;
    InstanceBatches _batches;
    DrawList _list;
    float _textScale = 1.0f; ///< the runtime's factor for the game's labels (not the debug shapes')
    std::vector<std::pair<float, std::uint32_t>> _depths; ///< one camera's see-through meshes
    std::vector<CameraFrame> _cameraFrames;               ///< one per gathered camera
    std::vector<KeptInstances::View> _views;              ///< the cameras that draw, for the kept cells
    std::uint64_t _frame = 0;
    const DebugDraw* _debug = nullptr;                            ///< this frame's, while it is built
    std::vector<std::unique_ptr<TextLabel3D>> _debugLabels;       ///< the debug labels as world text, reused
    std::vector<std::unique_ptr<TextLabel3D>> _debugScreenLabels; ///< and the screen's, on the overlay
};

} // namespace eng
