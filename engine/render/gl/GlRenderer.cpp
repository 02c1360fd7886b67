// The GL renderer: it builds each frame's draw list (engine/render/draw: gathered, culled,
// sorted and batched without GL) and plays it, in this file's order:
//   State ............... what the renderer keeps between frames
//   Init and shutdown ... programs, atlases, buffers; instanced shaders kept across contexts
//   Playing a camera .... BeginCamera (viewport, clear, matrices) -> meshes -> instanced cells ->
//                         blended meshes -> world text -> debug lines
//   Overlay and effects . the vignette, then interface labels on top
//   Frame ............... Render: build the list, play it (the bars, the cameras, the overlay)
//   Public face ......... GlRenderer's methods, read-back and screenshots
#include "engine/render/gl/GlRenderer.h"

#include "engine/core/FileOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/image/PngFile.h"
#include "engine/render/draw/DrawBackend.h"
#include "engine/render/draw/DrawListBuilder.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlInstancedDrawer.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/SpriteSheet.h"
#include "engine/render/gl/TextMesher.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ShaderProperty.h"
#include "engine/ui/TextLabelBase.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <GLES3/gl3.h>
#include <new>
#include <optional>
#include <utility>

#ifndef MOWFORGE_DEFAULT_FONT
#define MOWFORGE_DEFAULT_FONT ""
#endif

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Caches drop the GPU copies of destroyed meshes and textures this often (frames).
constexpr std::uint64_t kPruneInterval = 600;
// GL keeps one pending error per kind; a lost context may report its loss on every call.
constexpr int kStaleErrorsMax = 16;

struct LitUniforms {
    GLint model, viewProj, normalMatrix, texST, mainTex, color, lightDir, lightColor, ambient, lighting;
};
struct TextUniforms {
    GLint viewProj, font, sprites;
};
struct VignetteUniforms {
    GLint viewport, center, color, intensity, smoothness;
};

/// One text draw's vertices on the GPU. Each camera's world text (by its place in the drawing
/// order) and the overlay keep their own buffer, so text that did not change is not sent again.
struct TextBuffer {
    GLuint buffer = 0;
    GLuint vao = 0;
    GLsizeiptr capacity = 0; ///< bytes
    std::vector<TextVertex> onGpu;
};

static_assert(sizeof(TextVertex) == 10 * sizeof(float), "text vertices are compared as plain bytes");

// Ordinary "over" blending whose destination alpha stays opaque, so read-backs and screenshots
// of an opaque frame stay opaque.
void BlendOver() {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// A new atlas texture (font or sprites) of tightly packed pixels, filtered, clamped at its edges.
GLuint UploadAtlas(GLint internalFormat, GLenum format, int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

} // namespace

// ============================================================================================
// State
// ============================================================================================

struct GlRenderer::Impl final : DrawBackend {
    RendererConfig config;
    bool ready = false;
    mutable std::string error;

    GlProgram lit, text, vignette;
    LitUniforms litU{};
    TextUniforms textU{};
    VignetteUniforms vignetteU{};

    RenderStats stats;
    DrawListBuilder builder; ///< before `instanced`, which plays its batches
    GlMeshCache meshes;
    GlTextureCache textures;
    GlInstancedDrawer instanced{builder.batches(), meshes, textures, stats};
    std::vector<TextBuffer> textBuffers;
    GLuint emptyVao = 0;
    GLuint fontTexture = 0;
    GLuint spriteTexture = 0;

    FontAtlas font;
    SpriteSheet sprites = SpriteSheet::MakeDefault();
    TextMesher mesher{font, sprites};
    std::shared_ptr<PostProcessProfile> profile;
    const DebugDraw* debug = nullptr;

    int mainTexId = 0;
    std::vector<TextVertex> textVertices; ///< kept between frames so steady state allocates nothing

    Clock::time_point lastFrameStart{};
    bool hasLastFrame = false;
    GLuint target = 0;
    int width = 0;
    int height = 0;
    bool rendered = false;

    bool Init(const RendererConfig& cfg);
    void Shutdown();
    void Render(Scene& scene, int fbWidth, int fbHeight);
    LightUniforms Light() const;
    void SetLight(GLint dir, GLint color, GLint ambient) const;
    void AppendOutline(const TextLabelBase& label, const Mat4& world, float unitsPerFontPixel);
    void AppendBursts(const CameraDraw& camera, const DrawList& list);
    /// Draws `textVertices` from text buffer `slot` (one per camera, then the overlay's, then
    /// one per camera for its debug lines) as triangles, or as lines for `GL_LINES`.
    void DrawTextVertices(const Mat4& viewProj, size_t slot, GLenum mode = GL_TRIANGLES);
    TextBuffer& TextBufferAt(size_t slot);
    void CullBackFacesAsConfigured() const;

    // Playing the draw list (DrawBackend).
    void BeginFrame(const DrawList& list) override;
    void BeginCamera(const CameraDraw& camera) override;
    void DrawMesh(const MeshDraw& mesh) override;
    void DrawCells(const CameraDraw& camera, const DrawList& list) override;
    void BeginBlended() override;
    void EndBlended() override;
    void DrawWorldText(const CameraDraw& camera, const DrawList& list) override;
    void DrawLines(const CameraDraw& camera, const DrawList& list) override;
    void ClearUnseen(const DrawList& list) override;
    void DrawVignette(const DrawList& list) override;
    void DrawOverlay(const DrawList& list) override;
    void EndFrame(const DrawList& list) override;
};

// ============================================================================================
// Init and shutdown
// ============================================================================================

bool GlRenderer::Impl::Init(const RendererConfig& cfg) {
    Shutdown();
    config = cfg;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "no GL context is current";
        return false;
    }
    // Errors raised before are not this renderer's: a browser reports the loss of the context it
    // has just given back, and freeing the objects of that lost context fails. Left pending, they
    // would read as a context that is not GLES 3, and the game would never be drawn again.
    for (int i = 0; i < kStaleErrorsMax && glGetError() != GL_NO_ERROR; ++i) {
    }
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (glGetError() != GL_NO_ERROR || major < 3) {
        error = std::string("GLES 3.0 or later needed, the context is ") + version;
        return false;
    }
    if (!lit.Build("lit", glsl::kLitVertex, glsl::kLitFragment) ||
        !text.Build("text", glsl::kTextVertex, glsl::kTextFragment) ||
        !vignette.Build("vignette", glsl::kVignetteVertex, glsl::kVignetteFragment)) {
        error = "a shader failed to build (see the log)";
        Shutdown();
        return false;
    }
    litU = {lit.Uniform("uModel"),    lit.Uniform("uViewProj"),   lit.Uniform("uNormalMatrix"),
            lit.Uniform("uTexST"),    lit.Uniform("uMainTex"),    lit.Uniform("uColor"),
            lit.Uniform("uLightDir"), lit.Uniform("uLightColor"), lit.Uniform("uAmbient"),
            lit.Uniform("uLighting")};
    textU = {text.Uniform("uViewProj"), text.Uniform("uFont"), text.Uniform("uSprites")};
    vignetteU = {vignette.Uniform("uViewport"), vignette.Uniform("uCenter"), vignette.Uniform("uColor"),
                 vignette.Uniform("uIntensity"), vignette.Uniform("uSmoothness")};

    mainTexId = PropertyToId("_MainTex");
    builder.batches().SetCellSize(config.instanceCellSize);
    if (!instanced.Build(error)) {
        // The game's own shaders are not the renderer's: a faulty one draws its renderers the
        // plain way instead of stopping every picture.
        Log::Error("GlRenderer: " + error);
    }

    textures.Init();
    glGenVertexArrays(1, &emptyVao);

    // The font: the configured file, else the build's copy, else the system's.
    std::vector<std::string> candidates;
    if (!config.fontPath.empty())
        candidates.push_back(config.fontPath);
    else {
        if (std::string(MOWFORGE_DEFAULT_FONT).size()) candidates.emplace_back(MOWFORGE_DEFAULT_FONT);
        candidates.emplace_back(kSystemFont);
    }
    std::string fontErrors;
    for (const std::string& path : candidates) {
        if (font.Load(path, config.fontBakeHeight)) break;
        fontErrors += (fontErrors.empty() ? "" : "; ") + font.error();
    }
    if (font.loaded()) {
        fontTexture = UploadAtlas(GL_R8, GL_RED, font.width(), font.height(), font.bitmap().data());
    } else {
        Log::Error("GlRenderer: no font, labels are not drawn: " + fontErrors);
    }
    spriteTexture =
        UploadAtlas(GL_RGBA8, GL_RGBA, sprites.width(), sprites.height(), sprites.pixels().data());
    glBindTexture(GL_TEXTURE_2D, 0);

    if (glGetError() != GL_NO_ERROR) {
        error = "GL error while creating the renderer's objects";
        Shutdown();
        return false;
    }
    error.clear();
    ready = true;
    return true;
}

void GlRenderer::Impl::Shutdown() {
    if (!ready && !lit.id() && !emptyVao) return;
    lit.Release();
    text.Release();
    vignette.Release();
    instanced.Release();
    meshes.Clear();
    textures.Clear();
    for (TextBuffer& t : textBuffers) {
        glDeleteBuffers(1, &t.buffer);
        glDeleteVertexArrays(1, &t.vao);
    }
    textBuffers.clear();
    glDeleteVertexArrays(1, &emptyVao);
    const GLuint texs[] = {fontTexture, spriteTexture};
    glDeleteTextures(2, texs);
    emptyVao = fontTexture = spriteTexture = 0;
    ready = false;
}

// ============================================================================================
// Playing a camera
// ============================================================================================

LightUniforms GlRenderer::Impl::Light() const {
    const Vec3 toLight = -glm::normalize(glm::length(config.lightDirection) > 0.0f ? config.lightDirection
                                                                                   : Vec3(0.0f, -1.0f, 0.0f));
    return {toLight, config.lightColor, config.ambientColor};
}

void GlRenderer::Impl::SetLight(GLint dir, GLint color, GLint ambient) const {
    const LightUniforms light = Light();
    glUniform3f(dir, light.toLight.x, light.toLight.y, light.toLight.z);
    glUniform3f(color, light.color.r, light.color.g, light.color.b);
    glUniform3f(ambient, light.ambient.r, light.ambient.g, light.ambient.b);
}

void GlRenderer::Impl::CullBackFacesAsConfigured() const {
    if (config.cullBackFaces)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

// Viewport, scissored clear, depth state and the lit program's per-camera uniforms.
void GlRenderer::Impl::BeginCamera(const CameraDraw& c) {
    ++stats.cameras;
    const PixelRect& v = c.viewport;
    glViewport(v.x, v.y, v.width, v.height);
    glScissor(v.x, v.y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    const GLbitfield clear =
        (c.clearColor ? GL_COLOR_BUFFER_BIT : 0u) | (c.clearDepth ? GL_DEPTH_BUFFER_BIT : 0u);
    if (clear) {
        glClearColor(c.clearColour.r, c.clearColour.g, c.clearColour.b, c.clearColour.a);
        glDepthMask(GL_TRUE);
        glClear(clear);
    }
    glDisable(GL_SCISSOR_TEST);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    CullBackFacesAsConfigured();
    glDisable(GL_BLEND);

    glUseProgram(lit.id());
    glUniformMatrix4fv(litU.viewProj, 1, GL_FALSE, &c.viewProj[0][0]);
    glUniform1i(litU.mainTex, 0);
    SetLight(litU.lightDir, litU.lightColor, litU.ambient);
}

void GlRenderer::Impl::DrawMesh(const MeshDraw& m) {
    GlMesh* gm = meshes.Get(*m.mesh);
    if (!gm) return;
    const Mat4& model = m.model;
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    const GLuint tex =
        m.material ? textures.Get(m.material->GetTexture(mainTexId).shared()) : textures.white();

    glUniformMatrix4fv(litU.model, 1, GL_FALSE, &model[0][0]);
    glUniformMatrix3fv(litU.normalMatrix, 1, GL_FALSE, &normal[0][0]);
    glUniform4f(litU.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform4f(litU.texST, m.texST.x, m.texST.y, m.texST.z, m.texST.w);
    glUniform1f(litU.lighting, m.lit ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    // The view mirrors z, so world-space counter-clockwise faces arrive clockwise; a mirroring
    // model matrix turns them back.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
    glBindVertexArray(gm->vao);
    glDrawElements(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.meshRenderers;
    stats.triangles += gm->indexCount / 3;
}

void GlRenderer::Impl::DrawCells(const CameraDraw& c, const DrawList& list) {
    instanced.Draw(list.cells.data() + c.cells.first, c.cells.count, c.viewProj, Light());
    CullBackFacesAsConfigured();
}

// Blended meshes test depth without writing it.
void GlRenderer::Impl::BeginBlended() {
    glUseProgram(lit.id());
    glEnable(GL_BLEND);
    BlendOver();
    glDepthMask(GL_FALSE);
}

void GlRenderer::Impl::EndBlended() {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// World labels and particles share one text draw; they test depth but do not write it.
void GlRenderer::Impl::DrawWorldText(const CameraDraw& c, const DrawList& list) {
    textVertices.clear();
    for (std::uint32_t i = c.labels.first; i < c.labels.end(); ++i) {
        const LabelDraw& l = list.labels[i];
        if (l.genericRim) AppendOutline(*l.label, l.toTarget, l.unitsPerFontPixel);
        mesher.Append(*l.label, l.toTarget, l.unitsPerFontPixel, textVertices);
    }
    AppendBursts(c, list);
    glDepthMask(GL_FALSE);
    DrawTextVertices(c.viewProj, c.slot);
    glDepthMask(GL_TRUE);
}

// The debug lines in plain colour (the text program's kind 2), over everything the camera drew.
void GlRenderer::Impl::DrawLines(const CameraDraw& c, const DrawList& list) {
    textVertices.clear();
    const Vec4 solid = sprites.UvBox(0); // unused by kind 2, kept in range
    const Vec2 uv(solid.x, solid.y);
    for (std::uint32_t i = c.lines.first; i < c.lines.end(); ++i) {
        const DebugDraw::Line& l = list.lines[i];
        textVertices.push_back({l.from, uv, l.color, 2.0f});
        textVertices.push_back({l.to, uv, l.color, 2.0f});
    }
    glDisable(GL_DEPTH_TEST);
    DrawTextVertices(c.viewProj, list.camerasGathered + 1 + c.slot, GL_LINES);
    glEnable(GL_DEPTH_TEST);
}

// Each particle as a square facing the camera, in the label's vertices (kind 2: plain colour).
void GlRenderer::Impl::AppendBursts(const CameraDraw& c, const DrawList& list) {
    if (c.bursts.count == 0) return;
    const Vec4 solid = sprites.UvBox(0); // unused by kind 2, kept in range
    const Vec2 uv(solid.x, solid.y);
    for (std::uint32_t i = c.bursts.first; i < c.bursts.end(); ++i) {
        const ParticleBurst& burst = *list.bursts[i];
        const Color white(1.0f, 1.0f, 1.0f, 1.0f);
        const Color base = burst.color;
        const Color tint = burst.material ? burst.material->color : white;
        const Color both(base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a);
        const float half = burst.size * 0.5f;
        const Vec3 right = c.right * half, up = c.up * half;
        for (const ParticleBurst::Particle& p : burst.particles()) {
            Color col = both;
            col.a *= std::clamp(p.Fade(), 0.0f, 1.0f);
            const Vec3 a = p.position - right - up;
            const Vec3 b = p.position + right - up;
            const Vec3 d = p.position + right + up;
            const Vec3 e = p.position - right + up;
            for (const Vec3& corner : {a, b, d, a, d, e})
                textVertices.push_back({corner, uv, col, 2.0f});
        }
    }
}

void GlRenderer::Impl::AppendOutline(const TextLabelBase& label, const Mat4& world, float unitsPerFontPixel) {
    // 3D labels float over light and dark surfaces alike: a dark rim drawn first, behind the
    // glyphs, keeps them readable over any of them.
    constexpr float kRim = 0.07f; // of the font size
    const float d = label.fontSize * unitsPerFontPixel * kRim;
    const Vec2 offsets[] = {{d, 0.0f}, {-d, 0.0f}, {0.0f, d}, {0.0f, -d}, {d * 0.7f, -d * 1.2f}};
    for (const Vec2& o : offsets) {
        const size_t first = textVertices.size();
        mesher.Append(label, world * glm::translate(Mat4(1.0f), Vec3(o, 0.0f)), unitsPerFontPixel,
                      textVertices);
        for (size_t i = first; i < textVertices.size(); ++i) {
            Color& col = textVertices[i].color;
            col = Color(col.r * 0.15f, col.g * 0.12f, col.b * 0.1f, col.a * 0.7f);
        }
    }
}

void GlRenderer::Impl::DrawTextVertices(const Mat4& viewProj, size_t slot, GLenum mode) {
    if (textVertices.empty()) return;
    TextBuffer& t = TextBufferAt(slot);
    const auto bytes = static_cast<GLsizeiptr>(textVertices.size() * sizeof(TextVertex));
    glBindBuffer(GL_ARRAY_BUFFER, t.buffer);
    const bool same = t.onGpu.size() == textVertices.size() &&
                      std::memcmp(t.onGpu.data(), textVertices.data(), static_cast<size_t>(bytes)) == 0;
    if (!same) {
        if (bytes > t.capacity) {
            t.capacity = std::max(bytes, t.capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, t.capacity, nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, textVertices.data());
        stats.bytesUploaded += bytes;
        t.onGpu.assign(textVertices.begin(), textVertices.end());
    }
    glUseProgram(text.id());
    glUniformMatrix4fv(textU.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture ? fontTexture : textures.white());
    glUniform1i(textU.font, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, spriteTexture);
    glUniform1i(textU.sprites, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(t.vao);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    BlendOver();
    glDrawArrays(mode, 0, static_cast<GLsizei>(textVertices.size()));
    glDisable(GL_BLEND);
    if (config.cullBackFaces) glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
    if (mode != GL_TRIANGLES) return;
    stats.triangles += static_cast<std::int64_t>(textVertices.size() / 3);
    stats.textQuads += static_cast<std::int32_t>(textVertices.size() / 6);
}

TextBuffer& GlRenderer::Impl::TextBufferAt(size_t slot) {
    while (slot >= textBuffers.size()) {
        TextBuffer& t = textBuffers.emplace_back();
        glGenBuffers(1, &t.buffer);
        glGenVertexArrays(1, &t.vao);
        glBindVertexArray(t.vao);
        glBindBuffer(GL_ARRAY_BUFFER, t.buffer);
        constexpr GLsizei stride = sizeof(TextVertex);
        glEnableVertexAttribArray(glsl::kPosition);
        glVertexAttribPointer(glsl::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(TextVertex, position)));
        glEnableVertexAttribArray(glsl::kUv);
        glVertexAttribPointer(glsl::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(TextVertex, uv)));
        glEnableVertexAttribArray(glsl::kColor);
        glVertexAttribPointer(glsl::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(TextVertex, color)));
        glEnableVertexAttribArray(glsl::kTextKind);
        glVertexAttribPointer(glsl::kTextKind, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(TextVertex, kind)));
        glBindVertexArray(0);
    }
    return textBuffers[slot];
}

// ============================================================================================
// Overlay and effects
// ============================================================================================

void GlRenderer::Impl::ClearUnseen(const DrawList&) {
    // Nothing looks at the scene: show black rather than whatever the buffer held.
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Impl::DrawVignette(const DrawList& list) {
    const VignetteDraw& v = list.vignette;
    const PixelRect& area = list.area;
    // The screen's edges are the area's: the bars beside it stay as they are.
    glViewport(area.x, area.y, area.width, area.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    BlendOver();
    glUseProgram(vignette.id());
    const Vec4 a = area.AsVec4();
    glUniform4f(vignetteU.viewport, a.x, a.y, a.z, a.w);
    glUniform2f(vignetteU.center, v.center.x, v.center.y);
    glUniform4f(vignetteU.color, v.color.r, v.color.g, v.color.b, v.color.a);
    glUniform1f(vignetteU.intensity, v.intensity);
    glUniform1f(vignetteU.smoothness, v.smoothness);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
    ++stats.triangles;
}

void GlRenderer::Impl::DrawOverlay(const DrawList& list) {
    textVertices.clear();
    for (std::uint32_t i = list.overlay.first; i < list.overlay.end(); ++i) {
        const LabelDraw& l = list.labels[i];
        mesher.Append(*l.label, l.toTarget, l.unitsPerFontPixel, textVertices);
    }
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    const Mat4 ortho =
        glm::orthoRH_NO(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f);
    DrawTextVertices(ortho, list.camerasGathered);
}

// ============================================================================================
// Frame
// ============================================================================================

void GlRenderer::Impl::BeginFrame(const DrawList& list) {
    instanced.Upload();
    if (list.clearBars) {
        // The bars beside a scene shown in a column of a wide surface: no camera draws there.
        glViewport(0, 0, width, height);
        glClearColor(config.barColor.r, config.barColor.g, config.barColor.b, config.barColor.a);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void GlRenderer::Impl::EndFrame(const DrawList&) {
    glBindVertexArray(0);
    glUseProgram(0);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::Render(Scene& scene, int fbWidth, int fbHeight) {
    const Clock::time_point start = Clock::now();
    stats = RenderStats{};
    if (hasLastFrame)
        stats.frameMilliseconds = std::chrono::duration<double, std::milli>(start - lastFrameStart).count();
    lastFrameStart = start;
    hasLastFrame = true;
    if (!ready || fbWidth <= 0 || fbHeight <= 0) return;

    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    target = static_cast<GLuint>(bound);
    width = fbWidth;
    height = fbHeight;

    const DrawList& list =
        builder.Build(scene, width, height, {config.referenceHeight, profile.get(), debug});
    stats.instances = list.instances;
    stats.instanceBatches = list.instanceBatches;
    PlayDrawList(list, *this);
    rendered = true;

    // Batches hold the frame's meshes only while drawing; let go of them afterwards.
    builder.EndFrame(kPruneInterval);
    instanced.FreeReleased();
    if (builder.frame() % kPruneInterval == 0) {
        meshes.Prune();
        textures.Prune();
    }
    stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ============================================================================================
// Public face
// ============================================================================================

GlRenderer::GlRenderer() : _impl(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() {
    _impl->Shutdown();
}

bool GlRenderer::Init(const RendererConfig& config) {
    return _impl->Init(config);
}
bool GlRenderer::RegisterInstancedShader(const InstancedShader& shader) {
    std::string error;
    if (_impl->instanced.Register(shader, _impl->ready, error)) return true;
    _impl->error = error;
    Log::Error("GlRenderer: " + error);
    return false;
}
bool GlRenderer::initialized() const {
    return _impl->ready;
}
void GlRenderer::Shutdown() {
    _impl->Shutdown();
}
void GlRenderer::Render(Scene& scene, int fbWidth, int fbHeight) {
    _impl->Render(scene, fbWidth, fbHeight);
}
void GlRenderer::Render(Scene& scene, GlContext& context) {
    glBindFramebuffer(GL_FRAMEBUFFER, context.framebuffer());
    _impl->Render(scene, context.framebufferWidth(), context.framebufferHeight());
}
const RenderStats& GlRenderer::stats() const {
    return _impl->stats;
}
void GlRenderer::SetPostProcessProfile(std::shared_ptr<PostProcessProfile> profile) {
    _impl->profile = std::move(profile);
}
void GlRenderer::SetDebugDraw(const DebugDraw* debug) {
    _impl->debug = debug;
}
void GlRenderer::SetSpriteName(std::string name, int index) {
    _impl->sprites.SetName(std::move(name), index);
}
bool GlRenderer::textReady() const {
    return _impl->ready && _impl->font.loaded();
}
Vec2 GlRenderer::MeasureText(const TextLabelBase& label) {
    return textReady() ? _impl->mesher.Measure(label) : Vec2(0.0f);
}
float GlRenderer::EmPerFontSize() const {
    return textReady() ? _impl->font.emHeight() / _impl->font.pixelHeight() : 0.0f;
}
const std::string& GlRenderer::lastError() const {
    return _impl->error;
}

bool GlRenderer::ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) const {
    const Impl& m = *_impl;
    if (!m.ready || !m.rendered) return false;
    width = m.width;
    height = m.height;
    const size_t row = static_cast<size_t>(width) * 4u;
    rgba.resize(row * static_cast<size_t>(height));
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.target);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (glGetError() != GL_NO_ERROR) return false;
    // GL reads bottom row first; images are stored top row first.
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &rgba[static_cast<size_t>(y) * row];
        std::uint8_t* b = &rgba[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return true;
}

bool GlRenderer::SaveScreenshot(const std::filesystem::path& path) const {
    try {
        return WriteScreenshot(path);
    } catch (const std::bad_alloc&) {
        _impl->error = "no memory left to write " + path.string();
        return false;
    }
}

bool GlRenderer::WriteScreenshot(const std::filesystem::path& path) const {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!ReadPixels(w, h, rgba)) {
        _impl->error = "no rendered frame to save";
        return false;
    }
    // Encoded in memory, then written and checked whole: stb's own file writer does not look at
    // what its writes return, and a full disk left a cut picture reported as saved.
    const std::optional<std::string> png = EncodePng(w, h, rgba.data());
    if (!png) {
        _impl->error = "cannot encode the picture for " + path.string();
        return false;
    }
    if (std::string failure = WriteWholeFile(path, *png); !failure.empty()) {
        _impl->error = std::move(failure);
        return false;
    }
    return true;
}

} // namespace eng
