#include "apps/common/LawnFit.h"

#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/render/MeshRenderer.h"
#include "game/run/GrassManager.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace game {

namespace {

eng::Object& Part(eng::Scene& scene, const char* path) {
    eng::Object* o = scene.Find(path);
    if (!o) throw std::invalid_argument(std::string("FitLawn: the scene has no ") + path);
    return *o;
}

// A flat piece centred on the field, `margin` larger than it on each axis.
void FitPlane(eng::Scene& scene, const char* path, eng::Vec2 area, eng::Vec2 margin) {
    eng::Object& o = Part(scene, path);
    eng::Transform& t = o.transform();
    t.SetLocalPosition(eng::Vec3(area.x * 0.5f, t.localPosition().y, area.y * 0.5f));
    auto* mesh = o.GetComponent<eng::MeshRenderer>();
    if (!mesh) throw std::invalid_argument(std::string("FitLawn: ") + path + " has no mesh");
    mesh->shape.Edit().size = eng::Vec3(area.x + margin.x, mesh->shape->size.y, area.y + margin.y);
}

// A marker volume at (x, its height, z), `width` across x.
void PlaceMarker(eng::Scene& scene, const char* path, float x, float z, float width) {
    eng::Object& o = Part(scene, path);
    eng::Transform& t = o.transform();
    t.SetLocalPosition(eng::Vec3(x, t.localPosition().y, z));
    auto* volume = o.GetComponent<eng::TriggerVolume>();
    if (!volume) throw std::invalid_argument(std::string("FitLawn: ") + path + " has no trigger volume");
    volume->size.x = width;
    volume->RefreshShape();
}

} // namespace

void FitLawn(eng::Scene& scene, eng::Vec2 area) {
    if (!(area.x > 0.0f) || !(area.y > 0.0f) || !std::isfinite(area.x) || !std::isfinite(area.y))
        throw std::invalid_argument("FitLawn: the lawn's size must be positive");
    GrassManager* grass = GrassManager::Instance();
    if (!grass) throw std::invalid_argument("FitLawn: the scene has no GrassManager");
    // Checked before anything changes: a lawn too big for its tufts is refused as a whole.
    try {
        GrassManager::TuftCount(grass->offset, area);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument("lawn " + eng::NumberText(area.x) + "," + eng::NumberText(area.y) + ": " +
                                    e.what());
    }
    grass->grassArea = area;

    // The designer's layout, measured on the 10 × 20 field.
    FitPlane(scene, "Lawn/Surface", area, eng::Vec2(0.4f, 0.4f));
    FitPlane(scene, "Lawn/Edging", area, eng::Vec2(1.6f, 1.6f));
    FitPlane(scene, "Lawn/Border", area, eng::Vec2(50.0f, 60.0f));
    // Turn markers 1 beyond each end, centred on the far edge and four fields wide, so the
    // mower meets them in every lane and while it shifts to the next.
    PlaceMarker(scene, "Lawn/TurnNear", area.x, -1.0f, area.x * 4.0f);
    PlaceMarker(scene, "Lawn/TurnFar", area.x, area.y + 1.0f, area.x * 4.0f);
    // End markers beyond the last lane, 2 inside each end.
    PlaceMarker(scene, "Lawn/EndCheck1", area.x + 3.05f, 2.0f, 6.0f);
    PlaceMarker(scene, "Lawn/EndCheck2", area.x + 3.05f, area.y - 2.0f, 6.0f);
}

} // namespace game
