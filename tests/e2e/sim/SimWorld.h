// The designer's real scene in a simulator (the shared TestGame), driven by script lines as a
// test would type them, with the look-ups the simulator's tests share.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/ui/TextLabel.h"
#include "game/run/GameManager.h"
#include "game/workshop/ItemPanelCtr.h"
#include "tests/support/TestGame.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace sim::test {

class SimWorld : public ::testing::Test, protected mf::test::TestGame {
protected:
    /// Starts the game; `prepare` may fill the store first, as a stored save would.
    void Start(const std::function<void(eng::SettingsStore&)>& prepare = {},
               std::optional<eng::Vec2> lawnArea = std::nullopt, float fps = 60.0f) {
        if (prepare) prepare(*settings);
        game::SessionOptions options = Options();
        options.lawnArea = lawnArea;
        options.fps = fps;
        StartSession(options);
    }
    void SetUp() override { Start(); }

    nlohmann::json State() { return nlohmann::json::parse(Do("state")); }
    /// Runs whole frames until `done` holds or `seconds` of game time have passed.
    template <typename F> bool RunUntil(double seconds, F done) {
        const auto frames = static_cast<long long>(seconds * sim->session().fps());
        for (long long i = 0; i < frames; ++i) {
            sim->session().Frame();
            if (done()) return true;
        }
        return false;
    }

    /// The workshop's slots, in the order of the state's `slots`.
    std::vector<game::ItemPanelCtr*> Slots() {
        return game::GameManager::Instance()->inputPanel->GetComponentsInChildren<game::ItemPanelCtr>(true);
    }
    /// The size of the hit box of the object at `path` on the screen, in CSS pixels of
    /// `cssPerPixel` each; 0 when it has none or no pointer camera sees it.
    eng::Vec2 CssSizeOf(const char* path, float cssPerPixel) {
        eng::Object* o = sim->session().runtime().scene().Find(path);
        auto* box = o ? o->GetComponent<eng::TriggerVolume>() : nullptr;
        if (!box) return eng::Vec2(0.0f);
        eng::Camera* cam = nullptr;
        for (eng::Camera* c : eng::CameraRegistry::PointerCameras(sim->session().runtime().scene()))
            if (c->Sees(*o)) {
                cam = c;
                break;
            }
        if (!cam) return eng::Vec2(0.0f);
        const eng::Vec3 centre = o->transform().position();
        const eng::Vec3 a = cam->WorldToScreenPoint(centre - box->size * 0.5f);
        const eng::Vec3 b = cam->WorldToScreenPoint(centre + box->size * 0.5f);
        return eng::Vec2(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) * cssPerPixel;
    }
    /// The words of the first text label on the object at `path` or below it ("" without one).
    std::string LabelOf(const char* path) {
        eng::Object* o = sim->session().runtime().scene().Find(path);
        auto* label = o ? o->GetComponentInChildren<eng::TextLabel>(true) : nullptr;
        return label ? label->text() : "";
    }
    /// Puts a part into a slot the way a purchase does.
    void Place(size_t slot, game::PartType t, int lv) {
        Slots().at(slot)->SetData(game::ItemPanelData{t, lv});
    }
};

} // namespace sim::test
