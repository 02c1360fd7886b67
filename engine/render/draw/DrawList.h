// What one frame draws, as plain data: built from a scene by DrawListBuilder (gathered, culled,
// sorted, batched) and played by a backend (PlayDrawList). Pointers refer to the scene's objects
// and the builder's batches, valid until the scene changes or the next frame is built.
//
// The order of a frame: the bars beside the screen's area; then each camera in drawing order:
// its clear, its opaque meshes in the scene's order, its instanced cells, its see-through meshes
// far to near, its world text (3D labels, world-space interface labels, particles, the debug
// labels), the debug lines over all of it; a black clear when no camera draws; the vignette; the
// overlay's labels on top.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/camera/ScreenArea.h"
#include "engine/math/Math.h"
#include "engine/render/draw/DebugDraw.h"
#include "engine/render/draw/InstanceBatches.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Material;
class Mesh;
class ParticleBurst;
class Renderer;
class TextLabelBase;

/// A stretch of one of the list's vectors.
struct DrawRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t end() const { return first + count; }
};

/// A renderer drawn the plain way (one draw of its mesh).
struct MeshDraw {
    const Renderer* renderer = nullptr;
    const std::shared_ptr<Mesh>* mesh = nullptr; ///< the renderer's resolved mesh
    const Material* material = nullptr;          ///< may be nullptr: white, lit, untextured
    Mat4 model{1.0f};
    Color color;              ///< the material's colour × the renderer's tint (× its button's look)
    Vec4 texST{1, 1, 0, 0};   ///< "_MainTex" scale (xy) and offset (zw)
    bool lit = true;          ///< false for the "unlit" shader
    bool transparent = false; ///< blended after the opaque ones
};

/// One instanced draw: a cell of a batch that a camera's view volume touches.
struct CellDraw {
    const InstanceBatch* batch = nullptr;
    const InstanceCell* cell = nullptr;
};

/// A label to lay out: in a camera's world (3D labels and world-space interface labels) or on
/// the overlay (in framebuffer pixels).
struct LabelDraw {
    const TextLabelBase* label = nullptr;
    Mat4 toTarget{1.0f}; ///< where its plane goes: world, or overlay pixels
    float unitsPerFontPixel = 1.0f;
    bool genericRim = false; ///< a 3D label without an outline of its own gets the dark rim
};

struct CameraDraw {
    const Camera* camera = nullptr;
    std::uint32_t slot = 0; ///< its place among the frame's cameras (a backend keeps its text by it)
    PixelRect viewport;     ///< in framebuffer pixels
    bool clearColor = false;
    bool clearDepth = false;
    Color clearColour;
    Mat4 view{1.0f};
    Mat4 viewProj{1.0f};
    Vec3 right{1, 0, 0}; ///< the camera's axes in the world, for particles' squares
    Vec3 up{0, 1, 0};
    DrawRange opaque;      ///< of `DrawList::order`
    DrawRange cells;       ///< of `DrawList::cells`
    DrawRange transparent; ///< of `DrawList::order`, far to near
    DrawRange labels;      ///< of `DrawList::labels`
    DrawRange bursts;      ///< of `DrawList::bursts`
    DrawRange lines;       ///< of `DrawList::lines`: the debug lines, when it sees their layer
};

struct VignetteDraw {
    bool enabled = false;
    Vec2 center{0.5f};
    Color color;
    float intensity = 0.0f;  ///< 0..1
    float smoothness = 0.2f; ///< 0..1
};

struct DrawList {
    int width = 0; ///< the framebuffer's size in pixels
    int height = 0;
    PixelRect area;         ///< the part the scene is shown in (the Screen's area)
    bool clearBars = false; ///< the area is narrower than the framebuffer: clear what lies beside it
    std::uint32_t camerasGathered = 0;
    std::vector<MeshDraw> meshes;     ///< this frame's plain renderers, in the scene's order
    std::vector<std::uint32_t> order; ///< indices into `meshes`, stretch by stretch per camera
    std::vector<CellDraw> cells;
    std::vector<LabelDraw> labels; ///< the cameras' stretches, then the overlay's
    std::vector<const ParticleBurst*> bursts;
    std::vector<DebugDraw::Line> lines; ///< this frame's debug lines, shared by the cameras
    std::vector<CameraDraw> cameras;    ///< those that draw (a viewport of at least one pixel)
    DrawRange overlay;                  ///< of `labels`
    VignetteDraw vignette;
    std::int32_t instances = 0;               ///< renderers gathered into instanced batches
    std::int32_t instanceBatches = 0;         ///< batches holding instances this frame
    const InstanceBatches* batches = nullptr; ///< for the backend's uploads

    /// Empties the list, keeping its allocations.
    void Clear();
};

} // namespace eng
