// The GL renderer, in the order a frame runs through it:
//   State ............... what the renderer keeps between frames
//   Init and shutdown ... programs, atlases, buffers; instanced shaders kept across contexts
//   Gathering the scene . cameras (in CameraRegistry's order), renderers, labels, particles
//   Drawing ............. one camera at a time, pass by pass:
//                           BeginCamera (viewport, clear, matrices) -> DrawOpaque ->
//                           DrawInstanced -> DrawTransparent -> DrawWorldText
//   Overlay and effects . the vignette, then interface labels on top
//   Frame ............... Render: gather, upload, the bars beside the screen's area, cameras,
//                         overlay
//   Public face ......... GlRenderer's methods, read-back and screenshots
#include "engine/render/gl/GlRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Frustum.h"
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
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLabel3D.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>
#include <typeinfo>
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

/// A plain renderer gathered this frame.
struct DrawItem {
    const Renderer* renderer;
    const std::shared_ptr<Mesh>* mesh;
    const Material* material;
    bool transparent;
    float sortDepth; ///< view-space distance, filled per camera for transparent items
    Color tint;      ///< the renderer's colour, times its button's look when it is one
};

/// One text draw's vertices on the GPU. Each camera's world text (by its place in the drawing
/// order) and the overlay keep their own buffer, so text that did not change is not sent again.
struct TextBuffer {
    GLuint buffer = 0;
    GLuint vao = 0;
    GLsizeiptr capacity = 0; ///< bytes
    std::vector<TextVertex> onGpu;
};

/// What the renderer does with a behaviour it meets while gathering.
enum class DrawnKind : std::uint8_t { None, Renderer, Camera, Label3D, Label, Burst };

/// What the passes of one camera share.
struct CameraPass {
    const Camera* camera = nullptr;
    Mat4 view{1.0f};
    Mat4 viewProj{1.0f};
};

static_assert(sizeof(TextVertex) == 10 * sizeof(float), "text vertices are compared as plain bytes");

Color Multiply(const Color& a, const Color& b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

Vec4 TexST(const Material& m, int id) {
    const Vec2 scale = m.GetTextureScale(id);
    const Vec2 offset = m.GetTextureOffset(id);
    return Vec4(scale.x, scale.y, offset.x, offset.y);
}

bool TextureHasTransparency(const Material& m, int id) {
    for (const Material::TextureSlot& slot : m.textures())
        if (slot.id == id) return slot.texture && slot.texture->hasTransparency();
    return false;
}

// Ordinary "over" blending whose destination alpha stays opaque, so read-backs and screenshots
// of an opaque frame stay opaque.
void BlendOver() {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Pixels (x, y, width, height) of a screen `screen` pixels in size as a rectangle of a
// `width` × `height` framebuffer, which stands for the whole screen, clamped to it.
PixelRect OnFramebuffer(const Vec4& pixels, Vec2 screen, int width, int height) {
    const auto at = [](float v, float size, int to) {
        const float f = size > 0.0f ? v / size : 0.0f;
        return std::clamp(static_cast<int>(std::lround(f * static_cast<float>(to))), 0, to);
    };
    const int x0 = at(pixels.x, screen.x, width), x1 = at(pixels.x + pixels.z, screen.x, width);
    const int y0 = at(pixels.y, screen.y, height), y1 = at(pixels.y + pixels.w, screen.y, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The part of the framebuffer the scene is shown in: the runtime's Screen area, else all of it.
PixelRect SceneArea(const Scene& scene, int width, int height) {
    const Screen* s = scene.runtime().Service<Screen>();
    if (!s) return {0, 0, width, height};
    const Vec2 size(static_cast<float>(s->width()), static_cast<float>(s->height()));
    return OnFramebuffer(s->area().AsVec4(), size, width, height);
}

Mat4 ProjectionFor(const Camera& cam, float aspect) {
    const float nearPlane = std::max(cam.nearClipPlane(), 1e-5f);
    const float farPlane = std::max(cam.farClipPlane(), nearPlane * 1.001f + 1e-5f);
    if (cam.orthographic()) {
        const float h = std::max(cam.orthographicSize(), 1e-6f);
        return glm::orthoRH_NO(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    }
    const float fov = std::clamp(cam.fieldOfView(), 1e-3f, 179.9f);
    return glm::perspectiveRH_NO(glm::radians(fov), aspect, nearPlane, farPlane);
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

struct GlRenderer::Impl {
    RendererConfig config;
    bool ready = false;
    mutable std::string error;

    GlProgram lit, text, vignette;
    LitUniforms litU{};
    TextUniforms textU{};
    VignetteUniforms vignetteU{};

    RenderStats stats;
    GlMeshCache meshes;
    GlTextureCache textures;
    GlInstancedDrawer instanced{meshes, textures, stats};
    std::vector<TextBuffer> textBuffers;
    size_t cameraIndex = 0; ///< the camera being drawn, in drawing order: its text buffer
    GLuint emptyVao = 0;
    GLuint fontTexture = 0;
    GLuint spriteTexture = 0;

    FontAtlas font;
    SpriteSheet sprites = SpriteSheet::MakeDefault();
    TextMesher mesher{font, sprites};
    std::shared_ptr<PostProcessProfile> profile;

    int mainTexId = 0;

    // Gathered per frame; kept between frames so steady state allocates nothing.
    std::vector<Camera*> cameras;
    std::vector<DrawItem> items;
    std::vector<DrawItem*> transparent;
    std::vector<const TextLabelBase*> worldLabels;
    std::vector<const TextLabel*> overlayLabels;
    std::vector<const ParticleBurst*> bursts;
    std::vector<const Transform*> stack;
    std::vector<std::pair<const std::type_info*, DrawnKind>> kinds; ///< behaviour types met so far
    std::vector<TextVertex> textVertices;

    std::uint64_t frame = 0;
    Clock::time_point lastFrameStart{};
    bool hasLastFrame = false;
    GLuint target = 0;
    int width = 0;
    int height = 0;
    PixelRect area; ///< the framebuffer's pixels the scene is shown in: the Screen's area
    bool rendered = false;

    bool Init(const RendererConfig& cfg);
    void Shutdown();
    void Render(Scene& scene, int fbWidth, int fbHeight);
    void Gather(Scene& scene);
    void AddRenderer(const Renderer& r);
    DrawnKind KindOf(const Behaviour& b);
    void DrawCamera(const Camera& cam);
    bool BeginCamera(const Camera& cam, CameraPass& pass);
    void DrawOpaque(const CameraPass& pass);
    void DrawInstanced(const CameraPass& pass);
    void DrawTransparent();
    void DrawWorldText(const CameraPass& pass);
    void DrawPlain(const DrawItem& item);
    /// Draws `textVertices` from text buffer `slot` (one per camera, the last for the overlay).
    void DrawTextVertices(const Mat4& viewProj, size_t slot);
    TextBuffer& TextBufferAt(size_t slot);
    LightUniforms Light() const;
    void AppendOutline(const TextLabelBase& label, const Mat4& world, float unitsPerFontPixel);
    void DrawVignette();
    void DrawOverlay();
    void SetLight(GLint dir, GLint color, GLint ambient) const;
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
    instanced.SetCellSize(config.instanceCellSize);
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
// Gathering the scene
// ============================================================================================

void GlRenderer::Impl::Gather(Scene& scene) {
    cameras.clear();
    items.clear();
    worldLabels.clear();
    overlayLabels.clear();
    bursts.clear();
    instanced.BeginFrame(frame);

    stack.clear();
    for (auto it = scene.roots().rbegin(); it != scene.roots().rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const Object& o = t->object();
        if (!o.activeInHierarchy()) continue; // nothing below an inactive object is drawn
        for (const auto& owned : o.behaviours()) {
            Behaviour* b = owned.get();
            if (!b->enabled()) continue;
            switch (KindOf(*b)) {
            case DrawnKind::Renderer:
                AddRenderer(*static_cast<Renderer*>(b));
                break;
            case DrawnKind::Camera:
                cameras.push_back(static_cast<Camera*>(b));
                break;
            case DrawnKind::Label3D:
                worldLabels.push_back(static_cast<TextLabel3D*>(b));
                break;
            case DrawnKind::Label: {
                auto* l = static_cast<TextLabel*>(b);
                if (l->screenSpace) {
                    overlayLabels.push_back(l);
                } else {
                    worldLabels.push_back(l); // a world-space interface, drawn by its cameras
                }
                break;
            }
            case DrawnKind::Burst:
                if (auto* p = static_cast<ParticleBurst*>(b); p->isPlaying()) bursts.push_back(p);
                break;
            case DrawnKind::None:
                break;
            }
        }
        const auto& children = t->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    // The same order as picking's, by the same rule.
    CameraRegistry::SortByDepth(cameras);
}

DrawnKind GlRenderer::Impl::KindOf(const Behaviour& b) {
    // A scene holds a few dozen behaviour types but can hold a million behaviours: each type is
    // classified once, by the casts, and then known by its type_info.
    const std::type_info* type = &typeid(b);
    for (const auto& [known, kind] : kinds)
        if (known == type) return kind;
    Behaviour* p = const_cast<Behaviour*>(&b);
    DrawnKind kind = DrawnKind::None;
    if (dynamic_cast<Renderer*>(p))
        kind = DrawnKind::Renderer;
    else if (dynamic_cast<Camera*>(p))
        kind = DrawnKind::Camera;
    else if (dynamic_cast<TextLabel3D*>(p))
        kind = DrawnKind::Label3D;
    else if (dynamic_cast<TextLabel*>(p))
        kind = DrawnKind::Label;
    else if (dynamic_cast<ParticleBurst*>(p))
        kind = DrawnKind::Burst;
    kinds.emplace_back(type, kind);
    return kind;
}

void GlRenderer::Impl::AddRenderer(const Renderer& r) {
    if (!r.IsDrawn()) return;
    const std::shared_ptr<Mesh>& mesh = r.ResolvedMesh();
    if (!mesh || mesh->indices().empty()) return;
    const Material* mat = r.sharedMaterial();
    if (mat && instanced.Add(r, *mat, mesh)) return;
    // A button's mesh shows whether it can be pressed (its disabled look).
    Color tint = r.color;
    if (const Button* button = r.object().GetComponent<Button>())
        tint = Multiply(tint, button->CurrentColor());
    // An inline shape's colour is its vertex colour: its alpha makes the mesh see-through too.
    const float shapeAlpha = !r.mesh && !r.shape->empty() ? r.shape->color.a : 1.0f;
    const float alpha = (mat ? mat->color.a : 1.0f) * tint.a * shapeAlpha;
    // A texture with clear or see-through texels (a soft round spot, a cut-out) is blended even
    // under an opaque colour: drawn opaque, its clear texels would paint over what is behind.
    const bool texturedThrough = mat && TextureHasTransparency(*mat, mainTexId);
    items.push_back(DrawItem{&r, &mesh, mat, alpha < 0.999f || texturedThrough, 0.0f, tint});
}

// ============================================================================================
// Drawing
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

void GlRenderer::Impl::DrawPlain(const DrawItem& item) {
    GlMesh* gm = meshes.Get(*item.mesh);
    if (!gm) return;
    const Mat4& model = item.renderer->transform().localToWorldMatrix();
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    const Material* mat = item.material;
    const Color tint = Multiply(mat ? mat->color : Color(1.0f, 1.0f, 1.0f, 1.0f), item.tint);
    const Vec4 st = mat ? TexST(*mat, mainTexId) : Vec4(1.0f, 1.0f, 0.0f, 0.0f);
    const GLuint tex = mat ? textures.Get(mat->GetTexture(mainTexId).shared()) : textures.white();

    glUniformMatrix4fv(litU.model, 1, GL_FALSE, &model[0][0]);
    glUniformMatrix3fv(litU.normalMatrix, 1, GL_FALSE, &normal[0][0]);
    glUniform4f(litU.color, tint.r, tint.g, tint.b, tint.a);
    glUniform4f(litU.texST, st.x, st.y, st.z, st.w);
    glUniform1f(litU.lighting, mat && mat->shader == "unlit" ? 0.0f : 1.0f);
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

void GlRenderer::Impl::DrawTextVertices(const Mat4& viewProj, size_t slot) {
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
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(textVertices.size()));
    glDisable(GL_BLEND);
    if (config.cullBackFaces) glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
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

void GlRenderer::Impl::DrawCamera(const Camera& cam) {
    CameraPass pass;
    if (!BeginCamera(cam, pass)) return;
    DrawOpaque(pass);
    DrawInstanced(pass);
    DrawTransparent();
    DrawWorldText(pass);
}

// Viewport, scissored clear and the camera's matrices; false when its rect covers no pixel.
bool GlRenderer::Impl::BeginCamera(const Camera& cam, CameraPass& pass) {
    // The camera's viewport within the screen's area, in the framebuffer's pixels.
    const PixelRect v = OnFramebuffer(cam.pixelRect(), cam.screenSize(), width, height);
    if (v.empty()) return false;
    ++stats.cameras;
    glViewport(v.x, v.y, v.width, v.height);
    glScissor(v.x, v.y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    GLbitfield clear = 0;
    switch (cam.clearFlags) {
    case CameraClearFlags::Skybox: // no sky is drawn: the clear colour stands in for it
    case CameraClearFlags::SolidColor:
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        break;
    case CameraClearFlags::Depth:
        clear = GL_DEPTH_BUFFER_BIT;
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    if (clear) {
        glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
        glDepthMask(GL_TRUE);
        glClear(clear);
    }
    glDisable(GL_SCISSOR_TEST);

    // The viewport's own proportions, which can differ from the camera's Screen service.
    const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    pass.camera = &cam;
    pass.view = cam.worldToCameraMatrix();
    pass.viewProj = ProjectionFor(cam, aspect) * pass.view;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    if (config.cullBackFaces)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    return true;
}

// Opaque plain meshes; the blended ones are set aside, with their depth, for DrawTransparent.
void GlRenderer::Impl::DrawOpaque(const CameraPass& pass) {
    const Camera& cam = *pass.camera;
    glUseProgram(lit.id());
    glUniformMatrix4fv(litU.viewProj, 1, GL_FALSE, &pass.viewProj[0][0]);
    glUniform1i(litU.mainTex, 0);
    SetLight(litU.lightDir, litU.lightColor, litU.ambient);
    transparent.clear();
    for (DrawItem& item : items) {
        if (!cam.Sees(item.renderer->object())) continue;
        if (item.transparent) {
            const Vec3 p = item.renderer->bounds().Center();
            item.sortDepth =
                (pass.view * Vec4(p, 1.0f)).z; // view space looks down -z: more negative is farther
            transparent.push_back(&item);
            continue;
        }
        DrawPlain(item);
    }
}

// The registered instanced shaders' batches, only their cells in the camera's view.
void GlRenderer::Impl::DrawInstanced(const CameraPass& pass) {
    instanced.Draw(pass.camera->cullingMask(), pass.viewProj, Frustum(pass.viewProj), Light());
    if (config.cullBackFaces)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

// Blended meshes, far to near, testing depth without writing it.
void GlRenderer::Impl::DrawTransparent() {
    if (transparent.empty()) return;
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->sortDepth < b->sortDepth; });
    glUseProgram(lit.id());
    glEnable(GL_BLEND);
    BlendOver();
    glDepthMask(GL_FALSE);
    for (const DrawItem* item : transparent)
        DrawPlain(*item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// World labels and particles share one text draw; they test depth but do not write it.
void GlRenderer::Impl::DrawWorldText(const CameraPass& pass) {
    const Camera& cam = *pass.camera;

    textVertices.clear();
    // Interface labels are laid out in interface units (one per font pixel, like an overlay
    // scaled by its object); 3D labels in world units (a tenth of a unit per font pixel).
    for (const TextLabelBase* label : worldLabels)
        if (cam.Sees(label->object())) {
            const bool is3D = dynamic_cast<const TextLabel*>(label) == nullptr;
            const float unitsPerFontPixel = is3D ? 0.1f : 1.0f;
            const Mat4& world = label->transform().localToWorldMatrix();
            // A label with an outline of its own draws only that one: the generic rim would
            // mesh it again for each of its copies.
            if (is3D && label->outlineWidth <= 0.0f) AppendOutline(*label, world, unitsPerFontPixel);
            mesher.Append(*label, world, unitsPerFontPixel, textVertices);
        }
    if (!bursts.empty()) {
        const Mat4 camToWorld = glm::inverse(pass.view);
        const Vec3 right = Vec3(camToWorld[0]);
        const Vec3 up = Vec3(camToWorld[1]);
        const Vec4 solid = sprites.UvBox(0); // unused by kind 2, kept in range
        for (const ParticleBurst* burst : bursts) {
            if (!cam.Sees(burst->object())) continue;
            const Color base = Multiply(burst->color, burst->material ? burst->material->color
                                                                      : Color(1.0f, 1.0f, 1.0f, 1.0f));
            const float half = burst->size * 0.5f;
            for (const ParticleBurst::Particle& p : burst->particles()) {
                Color c = base;
                c.a *= std::clamp(p.Fade(), 0.0f, 1.0f);
                const Vec3 a = p.position - right * half - up * half;
                const Vec3 b = p.position + right * half - up * half;
                const Vec3 d = p.position + right * half + up * half;
                const Vec3 e = p.position - right * half + up * half;
                const Vec2 uv(solid.x, solid.y);
                textVertices.push_back({a, uv, c, 2.0f});
                textVertices.push_back({b, uv, c, 2.0f});
                textVertices.push_back({d, uv, c, 2.0f});
                textVertices.push_back({a, uv, c, 2.0f});
                textVertices.push_back({d, uv, c, 2.0f});
                textVertices.push_back({e, uv, c, 2.0f});
            }
        }
    }
    glDepthMask(GL_FALSE);
    DrawTextVertices(pass.viewProj, cameraIndex);
    glDepthMask(GL_TRUE);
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
            Color& c = textVertices[i].color;
            c = Color(c.r * 0.15f, c.g * 0.12f, c.b * 0.1f, c.a * 0.7f);
        }
    }
}

// ============================================================================================
// Overlay and effects
// ============================================================================================

void GlRenderer::Impl::DrawVignette() {
    const Vignette* v = profile ? profile->vignette() : nullptr;
    if (!profile) {
        if (Runtime* rt = Runtime::Current())
            if (PostProcessProfile* p = rt->Service<PostProcessProfile>()) v = p->vignette();
    }
    if (!v || !v->enabled) return;
    const float intensity = std::isfinite(v->intensity) ? std::clamp(v->intensity, 0.0f, 1.0f) : 0.0f;
    if (intensity <= 0.0f) return;
    const float smooth = std::isfinite(v->smoothness) ? std::clamp(v->smoothness, 0.0f, 1.0f) : 0.2f;
    if (area.empty()) return;
    // The screen's edges are the area's: the bars beside it stay as they are.
    glViewport(area.x, area.y, area.width, area.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    BlendOver();
    glUseProgram(vignette.id());
    const Vec4 a = area.AsVec4();
    glUniform4f(vignetteU.viewport, a.x, a.y, a.z, a.w);
    glUniform2f(vignetteU.center, v->center.x, v->center.y);
    glUniform4f(vignetteU.color, v->color.r, v->color.g, v->color.b, v->color.a);
    glUniform1f(vignetteU.intensity, intensity);
    glUniform1f(vignetteU.smoothness, smooth);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
    ++stats.triangles;
}

void GlRenderer::Impl::DrawOverlay() {
    if (overlayLabels.empty()) return;
    // Laid out on the screen's area, as the cameras are.
    const float uiScale =
        config.referenceHeight > 0.0f ? static_cast<float>(area.height) / config.referenceHeight : 1.0f;
    const Mat4 toPixels =
        glm::translate(Mat4(1.0f), Vec3(static_cast<float>(area.x), static_cast<float>(area.y), 0.0f)) *
        glm::scale(Mat4(1.0f), Vec3(uiScale, uiScale, 1.0f));
    textVertices.clear();
    for (const TextLabel* label : overlayLabels)
        mesher.Append(*label, toPixels * label->transform().localToWorldMatrix(), 1.0f, textVertices);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    const Mat4 ortho =
        glm::orthoRH_NO(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f);
    DrawTextVertices(ortho, cameras.size());
}

// ============================================================================================
// Frame
// ============================================================================================

void GlRenderer::Impl::Render(Scene& scene, int fbWidth, int fbHeight) {
    const Clock::time_point start = Clock::now();
    stats = RenderStats{};
    if (hasLastFrame)
        stats.frameMilliseconds = std::chrono::duration<double, std::milli>(start - lastFrameStart).count();
    lastFrameStart = start;
    hasLastFrame = true;
    if (!ready || fbWidth <= 0 || fbHeight <= 0) return;
    ++frame;

    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    target = static_cast<GLuint>(bound);
    width = fbWidth;
    height = fbHeight;

    area = SceneArea(scene, width, height);
    Gather(scene);
    instanced.Upload();
    if (area != PixelRect{0, 0, width, height}) {
        // The bars beside a scene shown in a column of a wide surface: no camera draws there.
        glViewport(0, 0, width, height);
        glClearColor(config.barColor.r, config.barColor.g, config.barColor.b, config.barColor.a);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (cameraIndex = 0; cameraIndex < cameras.size(); ++cameraIndex)
        DrawCamera(*cameras[cameraIndex]);
    if (cameras.empty()) {
        // Nothing looks at the scene: show black rather than whatever the buffer held.
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    DrawVignette();
    DrawOverlay();

    glBindVertexArray(0);
    glUseProgram(0);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    rendered = true;

    // Batches hold the frame's meshes only while drawing; let go of them afterwards.
    instanced.EndFrame(kPruneInterval);
    if (frame % kPruneInterval == 0) {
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
void GlRenderer::SetSpriteName(std::string name, int index) {
    _impl->sprites.SetName(std::move(name), index);
}
bool GlRenderer::textReady() const {
    return _impl->ready && _impl->font.loaded();
}
Vec2 GlRenderer::MeasureText(const TextLabelBase& label) {
    return textReady() ? _impl->mesher.Measure(label) : Vec2(0.0f);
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
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!ReadPixels(w, h, rgba)) {
        _impl->error = "no rendered frame to save";
        return false;
    }
    const std::string file = path.string();
    if (!stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4)) {
        _impl->error = "cannot write '" + file + "'";
        return false;
    }
    return true;
}

} // namespace eng
