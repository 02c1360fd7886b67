/*
 * Resets the list for reuse by the next frame; the vectors are cleared, not replaced, so their
 * capacity stays.
 */
#include "engine/render/draw/DrawList.h"

namespace eng {

void DrawList::Clear() {
    width = height = 0;
    area = {};
    clearBars = false;
    camerasGathered = 0;
    meshes.clear();
    order.clear();
    cells.clear();
    labels.clear();
    bursts.clear();
    lines.clear();
    cameras.clear();
    overlay = {};
    vignette = {};
    instances = instanceBatches = 0;
    batches = nullptr;
}

} // namespace eng
