// The designer's real scene in a simulator, driven by script lines as a test would type them.
#pragma once

#include "apps/sim/Simulator.h"
#include "engine/core/Object.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/run/GameManager.h"
#include "game/workshop/ItemPanelCtr.h"
#include "tests/common/SourceTree.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

namespace sim::test {

class SimWorld : public ::testing::Test {
protected:
    /// Starts the game; `prepare` may fill the store first, as a stored save would.
    void Start(const std::function<void(eng::SettingsStore&)>& prepare = {},
               std::optional<eng::Vec2> lawnArea = std::nullopt, float fps = 60.0f) {
        if (prepare) prepare(*settings);
        game::SessionOptions options;
        options.assets = mf::test::SourceAssetsDir();
        options.settings = settings;
        options.seed = 7;
        options.lawnArea = lawnArea;
        options.fps = fps;
        sim = std::make_unique<Simulator>(options);
    }
    void SetUp() override { Start(); }

    /// Runs script lines (separated by newlines) and returns what they printed.
    std::string Do(const std::string& lines) {
        std::istringstream in(lines);
        std::ostringstream out;
        std::string line;
        int n = 0;
        while (std::getline(in, line))
            sim->Execute(ParseLine(line, ++n), out);
        return out.str();
    }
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

    eng::MemorySettingsStore store;
    /// The store the game is started on: `store`, unless a test puts another in front of it.
    eng::SettingsStore* settings = &store;
    std::unique_ptr<Simulator> sim;
};

} // namespace sim::test
