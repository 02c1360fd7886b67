// The GLES 3.0 / WebGL 2 renderer: draws a Scene each frame through its cameras. What a frame
// draws, in which order, batched and culled, is decided without GL by the draw list
// (engine/render/draw/DrawListBuilder.h); this renderer builds it and plays it.
//
// Features:
//  - cameras in depth order, each with its viewport (rect) and clear flags (SolidColor and Skybox
//    clear colour and depth, Depth clears depth, Nothing clears nothing);
//  - MeshRenderer and SkinnedMeshRenderer (drawn rigidly): meshes uploaded once per Mesh and
//    cached, the first material's colour × the renderer's tint, "_MainTex" with its offset and
//    scale, one directional light plus ambient ("unlit" skips the lighting); materials with alpha
//    below 1 are blended after the opaque ones, far to near;
//  - instanced shaders registered by the program (InstancedShader.h): every renderer whose first
//    material names one is drawn in instanced draws, per (material, mesh, layer) and cell of
//    world space, only the cells a camera's view volume touches; instance data stays on the GPU
//    and only what changed is sent again;
//  - ParticleBurst particles as camera-facing squares;
//  - TextLabel3D in the world and TextLabel on the overlay, with rich-text colours and inline
//    sprites (a procedural default sheet; "SetIcon" is the coin), from a DejaVu Sans atlas;
//  - the vignette of the post-processing profile, when it has one and it is enabled;
//  - RenderStats per frame (draw calls, triangles, instances drawn, bytes uploaded), pixel
//    read-back and PNG screenshots.
//
// Spaces: every camera draws into its viewport within the screen's area (the runtime's Screen:
// the whole framebuffer, or a centred column of a wide one, whose bars are cleared to
// `barColor`). Interface labels are placed by their object's world matrix in overlay pixels, x
// right and y up from the area's bottom-left corner (scaled by the area's height /
// referenceHeight when a reference height is set); world labels lie in their object's x/y
// plane, readable from its -z side, with fontSize / 10 world units per line of text.
//
// Steady state allocates nothing per frame: every list is kept and reused. All calls need the GL
// context current on the calling thread.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/InstancedShader.h"
#include "engine/render/gl/RendererConfig.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/PostProcessProfile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class DebugDraw;
class Scene;
class TextLabelBase;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles the shaders and makes the atlases. False (reason in `lastError()`) when the
    /// context is not GLES 3 / WebGL 2 or a shader fails; a missing font only disables labels.
    bool Init(const RendererConfig& config = {});
    bool initialized() const;
    /// Frees every GL object (also done by the destructor, which needs the context current).
    /// Registered instanced shaders are kept and built again by the next Init.
    void Shutdown();

    /// Draws every renderer whose first material's shader is `shader.name` through `shader`
    /// (replacing an earlier one of that name). Built at once when the renderer is ready, else by
    /// Init. False (reason in `lastError()`) when it is faulty or fails to build; such renderers
    /// are then drawn the plain way.
    bool RegisterInstancedShader(const InstancedShader& shader);

    /// Draws `scene` into the framebuffer bound at the call, `fbWidth` × `fbHeight` pixels.
    /// Nothing is drawn before Init or for an empty size.
    void Render(Scene& scene, int fbWidth, int fbHeight);
    /// Draws `scene` into `context`'s framebuffer at its size (the context must be current).
    void Render(Scene& scene, GlContext& context);

    /// Counters of the last Render.
    const RenderStats& stats() const;

    /// The profile whose effects are applied after the scene (shared with whoever tunes it;
    /// nullptr: none). Without one, the runtime's `PostProcessProfile` service is used.
    void SetPostProcessProfile(std::shared_ptr<PostProcessProfile> profile);

    /// The lines, boxes and labels drawn over the scene (kept by the caller while it is set;
    /// nullptr: the runtime's `DebugDraw` service, if any).
    void SetDebugDraw(const DebugDraw* debug);

    /// Gives inline sprite `index` of the default sheet a name for <sprite name="…">; throws
    /// std::out_of_range / std::invalid_argument as SpriteSheet::SetName.
    void SetSpriteName(std::string name, int index);

    /// Whether a font loaded, so labels are drawn.
    bool textReady() const;
    /// Width and height of `label`'s text block in pixels at its font size (before the interface
    /// scale of `referenceHeight`); 0 × 0 without a font. For laying text out to fit a space.
    Vec2 MeasureText(const TextLabelBase& label);
    /// The font's em square over a label's font size (its height from ascent to descent): a
    /// label's font size times this is the size a page would give its font; 0 without a font.
    float EmPerFontSize() const;

    /// Pixels of the last rendered frame, RGBA8, top row first; false before the first frame.
    bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) const;
    /// Writes the last rendered frame as a PNG; false (reason in `lastError()`) when nothing was
    /// rendered yet, the file cannot be written whole or there is no memory left to encode it.
    bool SaveScreenshot(const std::filesystem::path& path) const;

    const std::string& lastError() const;

private:
    bool WriteScreenshot(const std::filesystem::path& path) const;

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace eng
