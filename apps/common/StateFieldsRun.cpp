// The state's fields of the run: its clock, the saved progress, the mower and the game manager.
#include "apps/common/StateFields.h"
#include "engine/core/Runtime.h"
#include "engine/math/PortableMath.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "game/data/DataManager.h"
#include "game/lawn/DaoPianEarn.h"
#include "game/run/GameManager.h"
#include "game/run/PlayerCtr.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace game {

using nlohmann::json;

namespace {
// The largest |n| of 10^n the state's rounding needs (values from 1e-294 to 1e300).
constexpr int kMaxTen = 300;

/// 10^n for |n| ≤ kMaxTen by whole multiplications (exact up to 10^22, within an ulp or two
/// beyond): the same on every build, where the C library's log10 and pow may differ in the last
/// bit.
double Ten(int n) {
    double t = 1.0;
    for (int i = 0; i < (n < 0 ? -n : n); ++i)
        t *= 10.0;
    return n >= 0 ? t : 1.0 / t;
}
} // namespace

double Round6(double v) {
    if (!std::isfinite(v) || v == 0.0) return std::isfinite(v) ? v : 0.0;
    // d = ceil(log10(|v|)): the smallest d with |v| ≤ 10^d.
    const double a = std::fabs(v);
    if (a > Ten(kMaxTen) || a < Ten(-kMaxTen + 6)) return v; // beyond what the state shows rounded
    int d = 0;
    while (a > Ten(d))
        ++d;
    while (d > -kMaxTen + 6 && a <= Ten(d - 1))
        --d;
    const double scale = Ten(6 - d);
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
    s["lawnNumber"] = dm.lawnNumber.value();
    s["earnMultiplier"] = Round6(dm.EarnMultiplier());
    // The current goal: null, or its id, progress, target and reward.
    s["goal"] = nullptr;
    if (const std::optional<Goal> goal = dm.goals.Current())
        s["goal"] = {{"id", goal->id},
                     {"progress", dm.goals.Progress(dm.Levels())},
                     {"target", goal->target},
                     {"reward", goal->reward}};
}

void WriteMower(const StateSources& from, json& s) {
    PlayerCtr* player = from.mower;
    if (!player) return;
    const eng::Transform& t = player->transform();
    const eng::Vec3 p = t.position();
    const eng::Vec3 f = t.forward();
    double yaw = eng::Atan2(static_cast<double>(f.x), static_cast<double>(f.z)) * 180.0 / eng::kPi;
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
