// Start-up settings of the GL renderer: the scene's light, the font, the interface scale. Plain
// data with defaults that suit the game, so `RendererConfig{}` is a working configuration.
#pragma once

#include "engine/math/Math.h"

#include <string>

namespace eng {

struct RendererConfig {
    /// Direction the sun shines in (towards the ground), world space; normalised by the renderer.
    Vec3 lightDirection{-0.3f, -1.0f, 0.45f};
    Color lightColor{1.0f, 0.97f, 0.9f, 1.0f};
    Color ambientColor{0.45f, 0.47f, 0.52f, 1.0f};

    /// TrueType font for labels. Empty: the copy in the build's assets, then the system's
    /// DejaVu Sans. When no font loads, Init still succeeds and labels are not drawn.
    std::string fontPath;
    /// Height in pixels the glyphs are baked at (oversampled 2×2); labels of any size scale it.
    float fontBakeHeight = 32.0f;

    /// Interface labels are laid out on a reference screen this many pixels high and scaled to
    /// the screen's area; 0 draws them 1:1 in framebuffer pixels.
    float referenceHeight = 0.0f;

    /// The colour of the surface outside the screen's area (the bars beside a scene shown in a
    /// centred column of a wide surface).
    Color barColor{0.0f, 0.0f, 0.0f, 1.0f};

    /// Culls back faces of plain meshes (instanced meshes and text are always drawn two-sided).
    bool cullBackFaces = true;

    /// Side of the cubes of world space that instanced batches are split into, in world units:
    /// each is culled against the view and updated on the GPU on its own. Smaller cells cull
    /// closer and resend less after a change, at one draw call per cell in view.
    float instanceCellSize = 2.0f;
};

} // namespace eng
