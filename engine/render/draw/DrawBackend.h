// What plays a DrawList: the GL backend draws it, a test's backend records it. PlayDrawList walks
// the list in drawing order (the order DrawList.h gives) and calls the backend for each step, so
// every backend sees the same steps in the same order.
#pragma once

#include "engine/render/draw/DrawList.h"

namespace eng {

class DrawBackend {
public:
    virtual ~DrawBackend() = default;

    /// Before anything is drawn: the instanced cells' changed values, and the bars beside the
    /// screen's area when `list.clearBars`.
    virtual void BeginFrame(const DrawList& list) = 0;
    /// Viewport, clear and matrices of `camera`, ready for its opaque meshes.
    virtual void BeginCamera(const CameraDraw& camera) = 0;
    /// One plain mesh (opaque, or see-through between BeginBlended and EndBlended).
    virtual void DrawMesh(const MeshDraw& mesh) = 0;
    /// The camera's instanced cells (`camera.cells` of `list.cells`), batch after batch.
    virtual void DrawCells(const CameraDraw& camera, const DrawList& list) = 0;
    virtual void BeginBlended() = 0;
    virtual void EndBlended() = 0;
    /// The camera's world labels and particles (`camera.labels`, `camera.bursts`).
    virtual void DrawWorldText(const CameraDraw& camera, const DrawList& list) = 0;
    /// The camera's debug lines (`camera.lines`, at least one), over everything it drew.
    virtual void DrawLines(const CameraDraw& camera, const DrawList& list) = 0;
    /// No camera drew: the frame shows black.
    virtual void ClearUnseen(const DrawList& list) = 0;
    virtual void DrawVignette(const DrawList& list) = 0;
    /// The overlay's labels (`list.overlay`), over everything.
    virtual void DrawOverlay(const DrawList& list) = 0;
    virtual void EndFrame(const DrawList& list) = 0;
};

/// Plays `list` on `backend`, step by step in drawing order.
void PlayDrawList(const DrawList& list, DrawBackend& backend);

} // namespace eng
