// The state's fields of the lawn: the grass material the shader reads, the field and its tufts.
#include "apps/common/StateFields.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "game/data/GameConfig.h"
#include "game/lawn/GrassCtr.h"
#include "game/run/GrassManager.h"

namespace game {

using nlohmann::json;

void WriteGrassMaterial(const StateSources&, json& s) {
    GameConfig* config = GameConfig::Instance();
    // Without a configuration neither `texIndex` nor `positions` is written: the keys are absent,
    // not null.
    if (!config) return;
    s["texIndex"] = config->grassConfig.texIndex;
    json positions = json::array();
    // With no material set, `positions` stays an empty array; otherwise it gets five rows of four
    // numbers, in the order of the names below.
    if (eng::Material* m = config->grassConfig.grassMaterial.Get()) {
        for (const char* name : {"_position", "_position1", "_position2", "_position3", "_position4"}) {
            const eng::Vec4 v = m->GetVector(eng::PropertyToId(name));
            positions.push_back(json::array({Round6(v.x), Round6(v.y), Round6(v.z), Round6(v.w)}));
        }
    }
    s["positions"] = positions;
}

void WriteLawn(const StateSources& from, json& s) {
    GrassManager* grass = from.lawn;
    if (!grass) return;
    const eng::Vec3 o = grass->transform().position();
    s["lawn"] = {{"x", Round6(o.x)},
                 {"z", Round6(o.z)},
                 {"areaX", Round6(grass->areaX())},
                 {"areaZ", Round6(grass->areaZ())}};
    // Only direct children that carry a GrassCtr count, and a cut tuft counts in both totals: two
    // uncut tufts, one cut tuft and one other child give `tufts` 3 and `tuftsCut` 1.
    int tufts = 0, cut = 0;
    for (eng::Transform* c : grass->transform().children()) {
        auto* tuft = c->object().GetComponent<GrassCtr>();
        if (!tuft) continue;
        ++tufts;
        if (tuft->cut()) ++cut;
    }
    s["tufts"] = tufts;
    s["tuftsCut"] = cut;
}

} // namespace game
