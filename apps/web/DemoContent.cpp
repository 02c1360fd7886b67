// The stand-in content for a build without the game: a camera, a turning box on a green floor
// and a tap target that counts taps in the settings store ("demoTaps"), so the page, the canvas,
// touch, the store and the renderer can be checked end to end on their own.
#include "apps/web/WebContent.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/PointerHandlers.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace web {

namespace {

// The constructor reads the count under this key and each tap writes it back, so both must use the
// same one for the count to carry on after a reload.
constexpr const char* kTapsKey = "demoTaps";

// Counts the clicks delivered to its object. The store is not owned and must be set before the
// first click, because the handler uses it without a check; `taps` has to be loaded from it first,
// or the next click would overwrite the saved count with 1.
class TapCounter final : public eng::Behaviour, public eng::PointerClickHandler {
public:
    eng::SettingsStore* store = nullptr;
    int taps = 0;
    void OnPointerClick(const eng::PointerEventData&) override {
        ++taps;
        // Writes the whole count, not a difference: with 4 loaded, the next tap stores 5.
        store->SetInt(kTapsKey, taps);
    }
};

class Spin final : public eng::Behaviour {
protected:
    void Update() override {
        // The angle comes from the run's time instead of being added up step by step, so it
        // depends only on the clock: at time 2 the yaw is 80.
        transform().SetLocalRotation(eng::QuatFromEuler(eng::Vec3(0.0f, time().time * 40.0f, 0.0f)));
    }
};

// Builds its whole scene in the constructor, so the inherited ContinueStart, which returns true at
// once, is enough. The scene's objects belong to the runtime; the members only point at them.
class DemoContent final : public WebContent {
public:
    DemoContent(const std::filesystem::path& assets, eng::SettingsStore& store, int width, int height)
        : _engine(_runtime, assets, store) {
        _engine.screen().SetSize(width, height);
        eng::Scene& scene = _runtime.scene();

        eng::Object& cam = scene.Create("MainCamera");
        cam.transform().SetPosition(eng::Vec3(0.0f, 3.0f, -6.0f));
        cam.transform().SetRotation(eng::QuatFromEuler(eng::Vec3(20.0f, 0.0f, 0.0f)));
        auto& camera = cam.AddComponent<eng::Camera>();
        camera.clearColor = eng::Color(0.53f, 0.78f, 0.95f, 1.0f);

        eng::Object& floor = scene.Create("Floor");
        auto& floorMesh = floor.AddComponent<eng::MeshRenderer>();
        floorMesh.shape.Edit().primitive = eng::MeshPrimitive::Plane;
        floorMesh.shape.Edit().size = eng::Vec3(12.0f, 1.0f, 12.0f);
        floorMesh.color = eng::Color(0.36f, 0.7f, 0.3f, 1.0f);
        floorMesh.materials.push_back(eng::AssetRef<eng::Material>(std::make_shared<eng::Material>()));

        eng::Object& box = scene.Create("TapBox");
        // Half the side of 1.5, so a box centred on its position rests with its underside at
        // height 0.
        box.transform().SetPosition(eng::Vec3(0.0f, 0.75f, 0.0f));
        auto& boxMesh = box.AddComponent<eng::MeshRenderer>();
        boxMesh.shape.Edit().primitive = eng::MeshPrimitive::Box;
        boxMesh.shape.Edit().size = eng::Vec3(1.5f);
        boxMesh.color = eng::Color(0.95f, 0.55f, 0.15f, 1.0f);
        boxMesh.materials.push_back(eng::AssetRef<eng::Material>(std::make_shared<eng::Material>()));
        auto& volume = box.AddComponent<eng::TriggerVolume>();
        // Matches the drawn box, so that taps land where the box is seen; change both sizes
        // together.
        volume.size = eng::Vec3(1.5f);
        volume.pickable = true;
        box.AddComponent<Spin>();
        _counter = &box.AddComponent<TapCounter>();
        _counter->store = &store;
        // A store without the key, as on a first visit, starts the count at 0.
        _counter->taps = store.GetInt(kTapsKey).value_or(0);
        _box = &box;
        _camera = &camera;
    }

    eng::EngineServices& engine() override { return _engine; }
    bool InitRenderer(const eng::RendererConfig& config) override { return _renderer.Init(config); }
    const std::string& rendererError() const override { return _renderer.lastError(); }
    void Frame(float seconds) override { _runtime.Frame(seconds); }
    void Draw(eng::GlContext& canvas) override { _renderer.Render(_runtime.scene(), canvas); }
    nlohmann::json State() override {
        nlohmann::json s;
        s["demo"] = true;
        s["frame"] = _runtime.time().frameCount;
        s["time"] = _runtime.time().time;
        s["taps"] = _counter->taps;
        return s;
    }
    std::optional<eng::Vec2> ScreenPointOf(const std::string& target) override {
        // Any other name gives no point, which mowforge_point hands to the page as "null".
        if (target != "box") return std::nullopt;
        // Spin changes only the rotation, so the box's position, and with it this point, stays put
        // while the box turns.
        const eng::Vec3 p = _camera->WorldToScreenPoint(_box->transform().position());
        return eng::Vec2(p.x, p.y);
    }

private:
    // Declared before `_engine`, which is constructed from it, and therefore also destroyed after
    // it; keep this order.
    eng::Runtime _runtime{1};
    eng::EngineServices _engine;
    eng::GlRenderer _renderer;
    TapCounter* _counter = nullptr;
    eng::Object* _box = nullptr;
    eng::Camera* _camera = nullptr;
};

} // namespace

std::unique_ptr<WebContent> MakeContent(const std::filesystem::path& assets, eng::SettingsStore& store,
                                        const std::string& /*storeFailure*/, int width, int height,
                                        eng::Vibrator* /*vibrator: the stand-in scene never vibrates*/,
                                        eng::CopyExchange* /*copies: it keeps no progress to copy*/) {
    // TapCounter keeps a pointer to `store`, so the store must outlive the returned content.
    return std::make_unique<DemoContent>(assets, store, width, height);
}

} // namespace web
