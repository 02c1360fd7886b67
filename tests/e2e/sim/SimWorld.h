// The designer's real scene in a simulator (the shared TestGame), driven by script lines as a
// test would type them, with the look-ups the simulator's tests share.
#pragma once

#include "engine/core/Object.h"
#include "game/run/GameManager.h"
#include "game/workshop/ItemPanelCtr.h"
#include "tests/support/TestGame.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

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
    /// Puts a part into a slot the way a purchase does.
    void Place(size_t slot, game::PartType t, int lv) {
        Slots().at(slot)->SetData(game::ItemPanelData{t, lv});
    }
};

} // namespace sim::test
