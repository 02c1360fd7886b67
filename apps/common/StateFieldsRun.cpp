// The state's fields of the run: its clock, the saved progress, the mower and the game manager.
#include "apps/common/StateFields.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "game/data/DataManager.h"
#include "game/lawn/DaoPianEarn.h"
#include "game/run/GameManager.h"
#include "game/run/PlayerCtr.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace game {

using nlohmann::json;

double Round6(double v) {
    if (!std::isfinite(v) || v == 0.0) return std::isfinite(v) ? v : 0.0;
    const double scale = std::pow(10.0, 6 - static_cast<int>(std::ceil(std::log10(std::fabs(v)))));
    return std::round(v * scale) / scale;
}

void WriteClock(const StateSources& from, json& s) {
    s["frame"] = from.runtime.time().frameCount;
    s["time"] = Round6(from.runtime.time().time);
}

void WriteProgress(const StateSources& from, json& s) {
    DataManager& dm = from.progress;
    s["money"] = dm.TokenSav.GetSav(TokenType::Money).value();
    json levels = json::object();
    DataManager::ForEachEnums<PartType>([&](PartType t) {
        if (t == PartType::None) return;
        levels[std::string(EnumName(t))] = dm.GetPartLvSav(t)->value();
    });
    s["levels"] = levels;
    json buyable = json::array();
    for (PartType t : dm.notMaxLvParts)
        buyable.push_back(std::string(EnumName(t)));
    s["buyable"] = buyable;
    s["buyTimes"] = dm.buyTimes.value();
}

void WriteMower(const StateSources& from, json& s) {
    PlayerCtr* player = from.mower;
    if (!player) return;
    const eng::Transform& t = player->transform();
    const eng::Vec3 p = t.position();
    const eng::Vec3 f = t.forward();
    double yaw = std::atan2(f.x, f.z) * 180.0 / eng::kPi;
    if (yaw < 0) yaw += 360.0;
    s["mower"] = {{"x", Round6(p.x)},
                  {"y", Round6(p.y)},
                  {"z", Round6(p.z)},
                  {"yaw", Round6(yaw)},
                  {"speed", Round6(player->speed)},
                  {"turning", player->stopMove},
                  {"dirZ", Round6(player->dir.z)}};
    int blades = 0;
    for (DaoPianEarn* e : player->object().GetComponentsInChildren<DaoPianEarn>())
        blades += e != nullptr;
    s["blades"] = blades;
}

void WriteRunValues(const StateSources& from, json& s) {
    GameManager* gm = from.manager;
    if (!gm) return;
    s["clickSpeed"] = Round6(gm->clickSpeed);
    s["tempSpeedScale"] = Round6(gm->tempSpeedScale);
    s["boost"] = gm->cmTempSpeed && gm->cmTempSpeed->activeSelf();
    s["workshopShown"] = gm->inputPanel && gm->inputPanel->activeSelf();
    s["buyShown"] = gm->buyBtn && gm->buyBtn->activeSelf();
    s["needEffect"] = gm->needEffect;
    s["weaponWidth"] = Round6(gm->weaponWidth());
    // The next lane offset comes from the field's two turn markers; a field without them has none.
    try {
        s["offsetWidth"] = Round6(gm->GetOffsetWidth());
    } catch (const std::out_of_range&) {
        s["offsetWidth"] = nullptr;
    }
    if (eng::Material* m = gm->material.Get()) s["area"] = Round6(m->GetFloat(eng::PropertyToId("_area")));
}

} // namespace game
