/*
 * Turns a finished DrawList into a fixed sequence of backend calls. It decides only the order and
 * which optional steps are skipped; the drawing itself is the backend's.
 */
#include "engine/render/draw/DrawBackend.h"

namespace eng {

void PlayDrawList(const DrawList& list, DrawBackend& backend) {
    backend.BeginFrame(list);
    for (const CameraDraw& camera : list.cameras) {
        backend.BeginCamera(camera);
        // The range counts places in `order`, which in turn index `meshes`: first 4 and count 3
        // plays order[4] to order[6].
        for (std::uint32_t i = camera.opaque.first; i < camera.opaque.end(); ++i)
            backend.DrawMesh(list.meshes[list.order[i]]);
        backend.DrawCells(camera, list);
        if (camera.transparent.count > 0) {
            backend.BeginBlended();
            for (std::uint32_t i = camera.transparent.first; i < camera.transparent.end(); ++i)
                backend.DrawMesh(list.meshes[list.order[i]]);
            backend.EndBlended();
        }
        backend.DrawWorldText(camera, list);
        if (camera.lines.count > 0) backend.DrawLines(camera, list);
    }
    if (list.camerasGathered == 0) backend.ClearUnseen(list);
    if (list.vignette.enabled) backend.DrawVignette(list);
    if (list.overlay.count > 0) backend.DrawOverlay(list);
    backend.EndFrame(list);
}

} // namespace eng
