#include "engine/render/draw/SceneGatherer.h"

#include "engine/camera/CameraRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLabel3D.h"

namespace eng {
namespace {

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

} // namespace

void GatheredScene::Clear() {
    cameras.clear();
    worldLabels.clear();
    overlayLabels.clear();
    bursts.clear();
}

void SceneGatherer::Gather(Scene& scene, InstanceBatches& batches, GatheredScene& out,
                           std::vector<MeshDraw>& meshes) {
    out.Clear();
    meshes.clear();
    _stack.clear();
    _kept.BeginFrame(scene, batches);
    for (auto it = scene.roots().rbegin(); it != scene.roots().rend(); ++it)
        _stack.push_back(*it);
    while (!_stack.empty()) {
        const Transform* t = _stack.back();
        _stack.pop_back();
        const Object& o = t->object();
        if (!o.activeInHierarchy()) continue; // nothing below an inactive object is drawn
        if (t->childCount() >= KeptInstances::kMinChildren && _kept.Visit(*t, batches)) continue;
        for (const auto& owned : o.behaviours()) {
            Behaviour* b = owned.get();
            if (!b->enabled()) continue;
            switch (KindOf(*b)) {
            case Kind::Renderer:
                AddRenderer(*static_cast<Renderer*>(b), batches, meshes);
                break;
            case Kind::Camera:
                out.cameras.push_back(static_cast<Camera*>(b));
                break;
            case Kind::Label3D:
                out.worldLabels.push_back(static_cast<TextLabel3D*>(b));
                break;
            case Kind::Label: {
                auto* l = static_cast<TextLabel*>(b);
                if (l->screenSpace) {
                    out.overlayLabels.push_back(l);
                } else {
                    out.worldLabels.push_back(l); // a world-space interface, drawn by its cameras
                }
                break;
            }
            case Kind::Burst:
                if (auto* p = static_cast<ParticleBurst*>(b); p->isPlaying()) out.bursts.push_back(p);
                break;
            case Kind::None:
                break;
            }
        }
        const auto& children = t->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            _stack.push_back(*it);
    }
    // The same order as picking's, by the same rule.
    CameraRegistry::SortByDepth(out.cameras);
}

SceneGatherer::Kind SceneGatherer::KindOf(const Behaviour& b) {
    // A scene holds a few dozen behaviour types but can hold a million behaviours: each type is
    // classified once, by the casts, and then known by its type_info.
    const std::type_info* type = &typeid(b);
    for (const auto& [known, kind] : _kinds)
        if (known == type) return kind;
    Behaviour* p = const_cast<Behaviour*>(&b);
    Kind kind = Kind::None;
    if (dynamic_cast<Renderer*>(p))
        kind = Kind::Renderer;
    else if (dynamic_cast<Camera*>(p))
        kind = Kind::Camera;
    else if (dynamic_cast<TextLabel3D*>(p))
        kind = Kind::Label3D;
    else if (dynamic_cast<TextLabel*>(p))
        kind = Kind::Label;
    else if (dynamic_cast<ParticleBurst*>(p))
        kind = Kind::Burst;
    _kinds.emplace_back(type, kind);
    return kind;
}

void SceneGatherer::AddRenderer(const Renderer& r, InstanceBatches& batches, std::vector<MeshDraw>& meshes) {
    if (!r.IsDrawn()) return;
    const std::shared_ptr<Mesh>& mesh = r.ResolvedMesh();
    if (!mesh || mesh->indices().empty()) return;
    const Material* mat = r.sharedMaterial();
    if (mat && batches.Add(r, *mat, mesh)) return;
    if (_mainTexId < 0) _mainTexId = PropertyToId("_MainTex");
    // A button's mesh shows whether it can be pressed (its disabled look).
    Color tint = r.color;
    if (const Button* button = r.object().GetComponent<Button>())
        tint = Multiply(tint, button->CurrentColor());
    // An inline shape's colour is its vertex colour: its alpha makes the mesh see-through too.
    const float shapeAlpha = !r.mesh && !r.shape->empty() ? r.shape->color.a : 1.0f;
    const float alpha = (mat ? mat->color.a : 1.0f) * tint.a * shapeAlpha;
    // A texture with clear or see-through texels (a soft round spot, a cut-out) is blended even
    // under an opaque colour: drawn opaque, its clear texels would paint over what is behind.
    const bool texturedThrough = mat && TextureHasTransparency(*mat, _mainTexId);

    MeshDraw& d = meshes.emplace_back();
    d.renderer = &r;
    d.mesh = &mesh;
    d.material = mat;
    d.model = r.transform().localToWorldMatrix();
    d.color = Multiply(mat ? mat->color : Color(1.0f, 1.0f, 1.0f, 1.0f), tint);
    d.texST = mat ? TexST(*mat, _mainTexId) : Vec4(1.0f, 1.0f, 0.0f, 0.0f);
    d.lit = !(mat && mat->shader == "unlit");
    d.transparent = alpha < 0.999f || texturedThrough;
}

} // namespace eng
