// What one rendered frame cost: draw calls, triangles, instances, bytes sent to the GPU and
// time. The renderer fills it during Render; a debug overlay, a benchmark or a test reads it
// afterwards.
#pragma once

#include <cstdint>

namespace eng {

struct RenderStats {
    std::int32_t drawCalls = 0;             ///< glDraw* calls issued, clears excluded
    std::int64_t triangles = 0;             ///< triangles submitted (instances counted one by one)
    std::int32_t meshRenderers = 0;         ///< plain (non-instanced) renderers drawn, summed over cameras
    std::int32_t instances = 0;             ///< renderers gathered into instanced batches this frame
    std::int32_t instancesDrawn = 0;        ///< instances drawn after culling, summed over cameras
    std::int32_t instanceBatches = 0;       ///< instanced batches holding instances this frame
    std::int64_t bytesUploaded = 0;         ///< bytes of buffer data sent to the GPU this frame
    std::int64_t instanceBytesUploaded = 0; ///< the part of `bytesUploaded` that was instance data
    std::int32_t textQuads = 0;             ///< glyph and sprite quads, world and overlay together
    std::int32_t cameras = 0;               ///< cameras that drew
    double cpuMilliseconds = 0.0;           ///< time spent inside Render on the CPU
    double frameMilliseconds = 0.0;         ///< time since the previous Render began (0 on the first)
};

} // namespace eng
