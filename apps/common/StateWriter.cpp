/*
 * Builds a JSON snapshot of the running game from its singletons, scene and session, plus a dump
 * of the settings store. State looks the managers up afresh at each call, because a restart
 * replaces the game manager, and leaves out or nulls what belongs to an absent object. It is more
 * than a read: it subscribes to the reset event and takes the pending log lines, so two calls in a
 * row do not give the same log. Subscribe and the destructor compare the session's restart count
 * with the stored one to tell whether the subscribed manager still exists.
 */
#include "apps/common/StateWriter.h"

#include "apps/common/GameSession.h"
#include "engine/core/Log.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLabel3D.h"
#include "game/data/DataManager.h"
#include "game/data/GameConfig.h"
#include "game/feedback/Feedback.h"
#include "game/lawn/DaoPianEarn.h"
#include "game/lawn/GrassCtr.h"
#include "game/run/GameManager.h"
#include "game/run/GrassManager.h"
#include "game/run/PlayerCtr.h"
#include "game/workshop/AssetNum.h"
#include "game/workshop/BuyBtn.h"
#include "game/workshop/HintCtr.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/RefusalView.h"
#include "game/workshop/Trashcan.h"

#include <cmath>
#include <unordered_map>
#include <utility>

namespace game {

namespace {

using nlohmann::json;

// Numbers in the state keep six significant digits: enough for tests, stable across runs.
double Round6(double v) {
    // Zero leaves early because its logarithm is minus infinity, and NaN or infinity becomes 0.0
    // because JSON has no number for them.
    if (!std::isfinite(v) || v == 0.0) return std::isfinite(v) ? v : 0.0;
    // The ceiling of log10 is the count of digits before the point: 123.456789 gives 3, so the
    // scale is 10^3 and the result 123.457. For 0.00123456789 it is -2, the scale 10^8 and the
    // result 0.00123457.
    const double scale = std::pow(10.0, 6 - static_cast<int>(std::ceil(std::log10(std::fabs(v)))));
    return std::round(v * scale) / scale;
}

json Vec(const eng::Vec4& v) {
    return json::array({Round6(v.x), Round6(v.y), Round6(v.z), Round6(v.w)});
}

// A TextLabel wins over a TextLabel3D when both are found; a null object or one without a label
// gives an empty string, so callers need no check.
std::string TextOf(eng::Object* o) {
    if (!o) return "";
    if (auto* l = o->GetComponentInChildren<eng::TextLabel>(true)) return l->text();
    if (auto* l = o->GetComponentInChildren<eng::TextLabel3D>(true)) return l->text();
    return "";
}

json Levels(DataManager& dm) {
    json levels = json::object();
    // None is skipped because it is the enum's empty value, not a part with a saved level.
    DataManager::ForEachEnums<PartType>([&](PartType t) {
        if (t == PartType::None) return;
        levels[std::string(EnumName(t))] = dm.GetPartLvSav(t)->value();
    });
    return levels;
}

// Each distinct line once, in the order of its first appearance; a repeated one ends in " (xN)".
json CountedLines(const std::vector<eng::LogLine>& lines) {
    std::vector<std::pair<std::string, int>> counted;
    std::unordered_map<std::string, size_t> index;
    for (const eng::LogLine& l : lines) {
        // The prefix is part of the key, so equal texts whose levels have different prefixes are
        // counted apart.
        std::string text = eng::Log::Prefix(l.level) + l.text;
        // The map holds each text's place in `counted`, which keeps the order. Lines a, b, a store
        // a at 0 and b at 1; the third finds 0 and raises its count, giving "a (x2)", "b". The map
        // copies the key, so `text` can still be moved from below.
        auto [it, fresh] = index.try_emplace(text, counted.size());
        if (fresh) {
            counted.emplace_back(std::move(text), 1);
        } else {
            ++counted[it->second].second;
        }
    }
    json log = json::array();
    for (const auto& [text, n] : counted)
        log.push_back(n == 1 ? text : text + " (x" + std::to_string(n) + ")");
    return log;
}

} // namespace

// Only a reference is kept, and the destructor still uses it, so the session must outlive the
// writer.
StateWriter::StateWriter(GameSession& session) : _session(session) {}

StateWriter::~StateWriter() {
    // The handler is removed only when no restart came after subscribing; otherwise the current
    // manager is not the one that holds it.
    if (_subscribed && _subscribedRestarts == _session.restarts())
        if (GameManager* gm = GameManager::Instance()) gm->reloadGameEvent.RemoveAll(this);
}

// Safe to repeat: a second call under the same manager adds nothing, so a reset is not counted
// twice. Without a manager it stays unsubscribed and a later call tries again.
void StateWriter::Subscribe() {
    GameManager* gm = GameManager::Instance();
    // A restarted session has a new manager (the old one and its event are gone).
    if (_subscribed && _subscribedRestarts != _session.restarts()) _subscribed = false;
    if (gm && !_subscribed) {
        _subscribedRestarts = _session.restarts();
        // The handler captures this writer, and the second argument is the key by which the
        // destructor removes it. The count is not cleared on a restart, so it runs on across
        // managers.
        gm->reloadGameEvent.Add([this] { ++_resets; }, this);
        _subscribed = true;
    }
}

json StateWriter::State() {
    eng::Runtime& rt = _session.runtime();
    // The data manager is dereferenced unchecked, so it must exist before State is called; the
    // other singletons may be null.
    DataManager& dm = *DataManager::Instance();
    GameManager* gm = GameManager::Instance();
    PlayerCtr* player = PlayerCtr::Instance();
    GrassManager* grass = GrassManager::Instance();
    Subscribe();

    json s;
    s["frame"] = rt.time().frameCount;
    s["time"] = Round6(rt.time().time);
    s["money"] = dm.TokenSav.GetSav(TokenType::Money).value();
    s["levels"] = Levels(dm);
    json buyable = json::array();
    for (PartType t : dm.notMaxLvParts)
        buyable.push_back(std::string(EnumName(t)));
    s["buyable"] = buyable;
    s["buyTimes"] = dm.buyTimes.value();

    if (player) {
        const eng::Transform& t = player->transform();
        const eng::Vec3 p = t.position();
        const eng::Vec3 f = t.forward();
        // Yaw is 0 when facing +z and 90 when facing +x. atan2 gives -180 to 180, so a mower
        // facing -x yields -90, which the next line turns into 270.
        double yaw = std::atan2(f.x, f.z) * 180.0 / eng::kPi;
        if (yaw < 0) yaw += 360.0;
        s["mower"] = {{"x", Round6(p.x)},
                      {"y", Round6(p.y)},
                      {"z", Round6(p.z)},
                      {"yaw", Round6(yaw)},
                      {"speed", Round6(player->speed)},
                      {"turning", player->stopMove},
                      {"dirZ", Round6(player->dir.z)}};
    }
    if (gm) {
        s["clickSpeed"] = Round6(gm->clickSpeed);
        s["tempSpeedScale"] = Round6(gm->tempSpeedScale);
        // A missing object reads as false here and in the next two keys, so they stay booleans.
        s["boost"] = gm->cmTempSpeed && gm->cmTempSpeed->activeSelf();
        s["workshopShown"] = gm->inputPanel && gm->inputPanel->activeSelf();
        s["buyShown"] = gm->buyBtn && gm->buyBtn->activeSelf();
        s["needEffect"] = gm->needEffect;
        s["weaponWidth"] = Round6(gm->weaponWidth());
        s["offsetWidth"] = Round6(gm->GetOffsetWidth());
        if (eng::Material* m = gm->material.Get())
            s["area"] = Round6(m->GetFloat(eng::PropertyToId("_area")));
    }
    s["resets"] = _resets;
    if (GameConfig* config = GameConfig::Instance()) {
        s["texIndex"] = config->grassConfig.texIndex;
        json positions = json::array();
        // Without a material the array is written empty, while without a config the key is left
        // out.
        if (eng::Material* m = config->grassConfig.grassMaterial.Get()) {
            for (const char* name : {"_position", "_position1", "_position2", "_position3", "_position4"})
                positions.push_back(Vec(m->GetVector(eng::PropertyToId(name))));
        }
        s["positions"] = positions;
    }
    if (grass) {
        const eng::Vec3 o = grass->transform().position();
        s["lawn"] = {{"x", Round6(o.x)},
                     {"z", Round6(o.z)},
                     {"areaX", Round6(grass->areaX())},
                     {"areaZ", Round6(grass->areaZ())}};
        int tufts = 0, cut = 0;
        // Only direct children are looked at, and those without a GrassCtr are not tufts. A tuft
        // counts as cut when its model is inactive; one with no model counts as uncut.
        for (eng::Transform* c : grass->transform().children()) {
            auto* tuft = c->object().GetComponent<GrassCtr>();
            if (!tuft) continue;
            ++tufts;
            if (tuft->model && !tuft->model->activeSelf()) ++cut;
        }
        s["tufts"] = tufts;
        s["tuftsCut"] = cut;
    }
    if (player) {
        int blades = 0;
        for (DaoPianEarn* e : player->object().GetComponentsInChildren<DaoPianEarn>())
            blades += e != nullptr;
        s["blades"] = blades;
    }

    // The workshop.
    if (BuyBtn* buy = BuyBtn::Instance()) {
        s["price"] = Round6(buy->cost);
        s["priceText"] = TextOf(&buy->object());
        eng::Button* btn = buy->object().GetComponent<eng::Button>();
        s["buyInteractable"] = btn && btn->interactable();
    }
    // The first-time hint shown now: null, "tap", "buy", "upgrade" or "merge".
    s["hint"] = nullptr;
    // The key was set to null first, so it is present even with no hint controller or a hint that
    // has no name.
    if (const auto* hints = HintCtr::Current())
        if (const auto name = HintName(hints->current())) s["hint"] = std::string(*name);
    // Why the last drop was refused, while it shows: null or the words.
    s["refusal"] = nullptr;
    if (const auto* refusal = RefusalView::Current(); refusal && !refusal->shown().empty())
        s["refusal"] = refusal->shown();
    if (auto* money = rt.scene().FindObjectOfType<AssetNum>()) s["moneyText"] = TextOf(&money->object());
    json slots = json::array();
    json shown = json::array();
    json dragging = nullptr;
    if (gm && gm->inputPanel) {
        for (ItemPanelCtr* slot : gm->inputPanel->GetComponentsInChildren<ItemPanelCtr>(true)) {
            // Read before the push, the size is this slot's own index: with two slots already
            // listed, dragging becomes 2. If several report a gesture, the last one wins.
            if (slot->gestureActive()) dragging = slots.size();
            slots.push_back({{"partType", std::string(EnumName(slot->itemPanelData.partType))},
                             {"lv", slot->itemPanelData.lv}});
            // Pushed once per slot, so slotsShown lines up with slots index by index.
            shown.push_back(slot->partShown());
        }
    }
    s["slots"] = slots;
    s["dragging"] = dragging;
    s["slotsShown"] = shown;
    const std::string& notice = _session.saveNotice();
    s["saveError"] = notice.empty() ? json(nullptr) : json(notice);
    if (Trashcan* trash = Trashcan::Instance()) {
        s["trashText"] = trash->_countText ? trash->_countText->text() : "";
        s["trashHover"] = trash->icon2 && trash->icon2->activeSelf();
    }

    Feedback& feedback = _session.feedback();
    s["haptics"] = feedback.haptics().requests();
    s["sound"] = feedback.soundOn();
    s["log"] = CountedLines(eng::Log::TakeLines());
    // The counters are borrowed and read at each call, so they must stay alive while set here.
    if (_renderStats) {
        const eng::RenderStats& r = *_renderStats;
        s["stats"] = {{"drawCalls", r.drawCalls},         {"triangles", r.triangles},
                      {"grassTufts", r.instances},        {"grassDrawn", r.instancesDrawn},
                      {"bytesUploaded", r.bytesUploaded}, {"instanceBytesUploaded", r.instanceBytesUploaded}};
    } else {
        s["stats"] = nullptr;
    }
    return s;
}

json StateWriter::Settings() const {
    json out = json::object();
    const auto* store = _session.runtime().Service<eng::SettingsStore>();
    if (!store) return out;
    for (const eng::SettingEntry& e : store->All()) {
        // The generic visitor assigns the value in its stored type, so a number stays a number in
        // the JSON instead of becoming text.
        std::visit([&](const auto& v) { out[e.key] = v; }, e.value);
    }
    return out;
}

} // namespace game
