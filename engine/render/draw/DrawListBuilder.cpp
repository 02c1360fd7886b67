#include "engine/render/draw/DrawListBuilder.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Frustum.h"
#include "engine/render/draw/DebugDraw.h"
#include "engine/render/draw/ViewGeometry.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextScale.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

DrawRange RangeFrom(size_t first, size_t end) {
    return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end - first)};
}

// Label `index` of `pool` (made when missing) showing `text`; its text is parsed again only when
// it changed.
TextLabel3D& ShowDebugText(std::vector<std::unique_ptr<TextLabel3D>>& pool, size_t index,
                           const std::string& text, const Color& color, float fontSize) {
    while (pool.size() <= index)
        pool.push_back(std::make_unique<TextLabel3D>());
    TextLabel3D& l = *pool[index];
    if (l.text() != text) l.SetText(text);
    l.color = color;
    l.fontSize = fontSize;
    l.richText = false;
    return l;
}

} // namespace

const DrawList& DrawListBuilder::Build(Scene& scene, int width, int height, const DrawSettings& settings) {
    _list.Clear();
    _list.width = width;
    _list.height = height;
    _list.area = SceneArea(scene, width, height);
    _list.clearBars = _list.area != PixelRect{0, 0, width, height};
    _list.batches = &_batches;

    _batches.BeginFrame(++_frame);
    _gatherer.Gather(scene, _batches, _gathered, _list.meshes);
    FrameCameras();
    _gatherer.RestageKept(_views, _batches);
    _batches.Settle();
    CountInstances();

    ReadDebug(settings.debug);
    _textScale = TextScaleOf(scene.runtime());
    _list.camerasGathered = static_cast<std::uint32_t>(_gathered.cameras.size());
    for (size_t i = 0; i < _gathered.cameras.size(); ++i)
        AddCamera(*_gathered.cameras[i], _cameraFrames[i], static_cast<std::uint32_t>(i));
    ReadVignette(settings.profile);
    AddOverlay(settings.referenceHeight);
    return _list;
}

void DrawListBuilder::CountInstances() {
    for (const std::unique_ptr<InstanceBatch>& b : _batches.batches()) {
        if (!_batches.UsedThisFrame(*b)) continue;
        ++_list.instanceBatches;
        for (const InstanceCell& c : b->cells)
            _list.instances += c.count();
    }
}

void DrawListBuilder::FrameCameras() {
    _cameraFrames.clear();
    _views.clear();
    for (const Camera* cam : _gathered.cameras) {
        CameraFrame& f = _cameraFrames.emplace_back();
        // The camera's viewport within the screen's area, in the framebuffer's pixels.
        f.viewport = OnFramebuffer(cam->pixelRect(), cam->screenSize(), _list.width, _list.height);
        if (f.viewport.empty()) continue;
        // The viewport's own proportions, which can differ from the camera's Screen service.
        const float aspect = static_cast<float>(f.viewport.width) / static_cast<float>(f.viewport.height);
        f.view = cam->worldToCameraMatrix();
        f.viewProj = ProjectionFor(*cam, aspect) * f.view;
        _views.push_back({Frustum(f.viewProj), cam->cullingMask()});
    }
}

void DrawListBuilder::AddCamera(const Camera& cam, const CameraFrame& frame, std::uint32_t slot) {
    const PixelRect& v = frame.viewport;
    if (v.empty()) return;
    CameraDraw c;
    c.camera = &cam;
    c.slot = slot;
    c.viewport = v;
    switch (cam.clearFlags) {
    case CameraClearFlags::Skybox: // no sky is drawn: the clear colour stands in for it
    case CameraClearFlags::SolidColor:
        c.clearColor = c.clearDepth = true;
        break;
    case CameraClearFlags::Depth:
        c.clearDepth = true;
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    c.clearColour = cam.clearColor;
    c.view = frame.view;
    c.viewProj = frame.viewProj;
    const Mat4 camToWorld = glm::inverse(c.view);
    c.right = Vec3(camToWorld[0]);
    c.up = Vec3(camToWorld[1]);

    AddMeshes(c);
    AddWorldText(c);
    AddDebug(c);
    _list.cameras.push_back(c);
}

// Opaque meshes in the scene's order, the cells in view, then the see-through meshes far to near.
void DrawListBuilder::AddMeshes(CameraDraw& c) {
    const Camera& cam = *c.camera;
    const size_t opaqueFirst = _list.order.size();
    _depths.clear();
    for (size_t i = 0; i < _list.meshes.size(); ++i) {
        const MeshDraw& m = _list.meshes[i];
        if (!cam.Sees(m.renderer->object())) continue;
        if (m.transparent) {
            const Vec3 p = m.renderer->bounds().Center();
            // View space looks down -z: more negative is farther.
            _depths.emplace_back((c.view * Vec4(p, 1.0f)).z, static_cast<std::uint32_t>(i));
            continue;
        }
        _list.order.push_back(static_cast<std::uint32_t>(i));
    }
    c.opaque = RangeFrom(opaqueFirst, _list.order.size());

    const size_t cellsFirst = _list.cells.size();
    AddCells(cam, c.viewProj);
    c.cells = RangeFrom(cellsFirst, _list.cells.size());

    std::sort(_depths.begin(), _depths.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t transparentFirst = _list.order.size();
    for (const auto& [depth, index] : _depths)
        _list.order.push_back(index);
    c.transparent = RangeFrom(transparentFirst, _list.order.size());
}

// The camera's world labels and particles.
void DrawListBuilder::AddWorldText(CameraDraw& c) {
    const Camera& cam = *c.camera;
    // Interface labels are laid out in interface units (one per font pixel, like an overlay
    // scaled by its object); 3D labels in world units (a tenth of a unit per font pixel).
    const size_t labelsFirst = _list.labels.size();
    for (const TextLabelBase* label : _gathered.worldLabels) {
        if (!cam.Sees(label->object())) continue;
        const bool is3D = dynamic_cast<const TextLabel*>(label) == nullptr;
        // A label with an outline of its own draws only that one: the generic rim would mesh it
        // again for each of its copies.
        _list.labels.push_back(LabelDraw{label, label->transform().localToWorldMatrix(),
                                         (is3D ? 0.1f : 1.0f) * _textScale,
                                         is3D && label->outlineWidth <= 0.0f});
    }

    if (_debug && cam.SeesLayer(_debug->layer)) {
        // Each debug label faces the camera: its plane turned as the camera is.
        const Mat4 facing = glm::mat4_cast(cam.transform().rotation());
        for (size_t i = 0; i < _debug->labels().size(); ++i) {
            const Mat4 at = glm::translate(Mat4(1.0f), _debug->labels()[i].position) * facing;
            _list.labels.push_back(LabelDraw{_debugLabels[i].get(), at, 0.1f, true});
        }
    }
    c.labels = RangeFrom(labelsFirst, _list.labels.size());

    const size_t burstsFirst = _list.bursts.size();
    for (const ParticleBurst* burst : _gathered.bursts)
        if (cam.Sees(burst->object())) _list.bursts.push_back(burst);
    c.bursts = RangeFrom(burstsFirst, _list.bursts.size());
}

// The cells of every batch on a layer the camera sees whose box its view volume touches.
void DrawListBuilder::AddCells(const Camera& cam, const Mat4& viewProj) {
    const Frustum frustum(viewProj);
    const std::uint32_t mask = cam.cullingMask();
    for (const std::unique_ptr<InstanceBatch>& b : _batches.batches()) {
        if (!_batches.UsedThisFrame(*b) || !((mask >> b->layer) & 1u)) continue;
        for (const InstanceCell& cell : b->cells)
            if (cell.count() > 0 && frustum.Intersects(cell.bounds)) _list.cells.push_back({b.get(), &cell});
    }
}

// The debug shapes of the frame: the lines copied once for every camera, the labels as world text.
void DrawListBuilder::ReadDebug(const DebugDraw* debug) {
    _debug = debug;
    if (!_debug)
        if (Runtime* rt = Runtime::Current()) _debug = rt->Service<DebugDraw>();
    if (!_debug) return;
    _list.lines.assign(_debug->lines().begin(), _debug->lines().end());
    for (size_t i = 0; i < _debug->labels().size(); ++i) {
        const DebugDraw::Label& d = _debug->labels()[i];
        // World text: a tenth of a unit per font pixel.
        ShowDebugText(_debugLabels, i, d.text, d.color, d.height * 10.0f).alignment = TextAlignment::Center;
    }
    for (size_t i = 0; i < _debug->screenLabels().size(); ++i) {
        const DebugDraw::ScreenLabel& d = _debug->screenLabels()[i];
        TextLabel3D& l = ShowDebugText(_debugScreenLabels, i, d.text, d.color, d.height);
        l.alignment = TextAlignment::Left;
        l.outlineWidth = 0.12f; // readable over the lawn and the interface alike
    }
}

void DrawListBuilder::AddDebug(CameraDraw& c) {
    if (_debug && c.camera->SeesLayer(_debug->layer)) c.lines = RangeFrom(0, _list.lines.size());
}

void DrawListBuilder::AddOverlay(float referenceHeight) {
    const PixelRect& area = _list.area;
    // Laid out on the screen's area, as the cameras are.
    const float uiScale = referenceHeight > 0.0f ? static_cast<float>(area.height) / referenceHeight : 1.0f;
    const Mat4 toPixels =
        glm::translate(Mat4(1.0f), Vec3(static_cast<float>(area.x), static_cast<float>(area.y), 0.0f)) *
        glm::scale(Mat4(1.0f), Vec3(uiScale, uiScale, 1.0f));
    const size_t first = _list.labels.size();
    for (const TextLabel* label : _gathered.overlayLabels)
        _list.labels.push_back(
            LabelDraw{label, toPixels * label->transform().localToWorldMatrix(), _textScale, false});
    if (_debug) {
        const std::vector<DebugDraw::ScreenLabel>& labels = _debug->screenLabels();
        for (size_t i = 0; i < labels.size(); ++i) {
            const Mat4 at =
                glm::translate(Mat4(1.0f), Vec3(static_cast<float>(area.x) + labels[i].position.x,
                                                static_cast<float>(area.y) + labels[i].position.y, 0.0f));
            _list.labels.push_back(LabelDraw{_debugScreenLabels[i].get(), at, 1.0f, false});
        }
    }
    _list.overlay = RangeFrom(first, _list.labels.size());
}

void DrawListBuilder::ReadVignette(const PostProcessProfile* profile) {
    const Vignette* v = profile ? profile->vignette() : nullptr;
    if (!profile) {
        if (Runtime* rt = Runtime::Current())
            if (PostProcessProfile* p = rt->Service<PostProcessProfile>()) v = p->vignette();
    }
    if (!v || !v->enabled || _list.area.empty()) return;
    const float intensity = std::isfinite(v->intensity) ? std::clamp(v->intensity, 0.0f, 1.0f) : 0.0f;
    if (intensity <= 0.0f) return;
    _list.vignette.enabled = true;
    _list.vignette.center = v->center;
    _list.vignette.color = v->color;
    _list.vignette.intensity = intensity;
    _list.vignette.smoothness = std::isfinite(v->smoothness) ? std::clamp(v->smoothness, 0.0f, 1.0f) : 0.2f;
}

} // namespace eng
